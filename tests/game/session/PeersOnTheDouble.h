#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "MasterServerDouble.h"
#include "PeerProcess.h"

namespace session_processes
{

// Copies of the game's networking in processes of their own, talking through
// a master-server double on 127.0.0.1, never asking a router for a port.
class PeersOnTheDouble : public ::testing::Test
{
protected:
    PeersOnTheDouble()
    {
        ::setenv("OMBRIX_MASTER_HOST", "127.0.0.1", 1);
        ::setenv("OMBRIX_MASTER_PORT", std::to_string(server.port()).c_str(), 1);
        ::setenv("OMBRIX_UPNP", "0", 1);
    }

    // A peer the master server already reaches over UDP; with the game data it
    // knows the stages as the program does.
    std::unique_ptr<PeerProcess> start(const std::string& name, const std::string& gameData = std::string())
    {
        std::unique_ptr<PeerProcess> peer(new PeerProcess(server.port(), name, gameData));
        const int expected = ++started;
        EXPECT_TRUE(server.waitFor(
            [expected](const master_server::MasterServerDouble::State& state) {
                int reached = 0;
                for (const auto& user : state.users)
                    reached += user.publicAddress.empty() ? 0 : 1;
                return reached >= expected;
            },
            REACH_MILLISECONDS));
        return peer;
    }

    // The host of session 1 with the joiners given, every greeting through.
    void gather(PeerProcess& host, const std::vector<PeerProcess*>& joiners)
    {
        host.send("host Night");
        ASSERT_EQ(host.next("heard master 401"), "heard master 401 hostinfo -1");
        int playerId = 0;
        for (PeerProcess* joiner : joiners)
        {
            joiner->send("join 1");
            ++playerId;
            ASSERT_EQ(joiner->next("heard master 405"), "heard master 405 joininfo " + std::to_string(playerId) + " -1");
            ASSERT_FALSE(joiner->next("heard peer 406 from host").empty());
            ASSERT_FALSE(host.next("heard peer 0 from " + std::to_string(playerId)).empty());
        }
    }

    // A peer's start on a loaded machine, under the sanitizers.
    static constexpr int REACH_MILLISECONDS = 60000;

    master_server::MasterServerDouble server{"127.0.0.1", 0};
    int started = 0;
};

// Users of the local Steam stand-in, in a folder of their own: each peer
// started after `next` is the next user.
class LocalSteamUsers
{
public:
    LocalSteamUsers()
    {
        boost::filesystem::create_directories(folder);
        ::setenv("OMBRIX_STEAM_LOCAL", folder.string().c_str(), 1);
    }
    ~LocalSteamUsers()
    {
        ::unsetenv("OMBRIX_STEAM_LOCAL");
        ::unsetenv("OMBRIX_STEAM_USER");
        boost::system::error_code ignored;
        boost::filesystem::remove_all(folder, ignored);
    }
    LocalSteamUsers(const LocalSteamUsers&) = delete;
    LocalSteamUsers& operator=(const LocalSteamUsers&) = delete;

    void next() { ::setenv("OMBRIX_STEAM_USER", std::to_string(++users).c_str(), 1); }
    // Where the users' sockets and stored statistics ("<user>.stats") lie.
    const boost::filesystem::path& where() const { return folder; }

private:
    const boost::filesystem::path folder =
        boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("ombrix-steam-%%%%-%%%%");
    int users = 0;
};

// The same copies joined only through the local Steam stand-in: the double
// tells them no UDP address of each other.
class SteamPeersOnTheDouble : public PeersOnTheDouble
{
protected:
    SteamPeersOnTheDouble() { server.hideUdpAddresses(); }

    std::unique_ptr<PeerProcess> start(const std::string& name, const std::string& gameData = std::string())
    {
        steamUsers.next();
        return PeersOnTheDouble::start(name, gameData);
    }

    LocalSteamUsers steamUsers;
};

} // namespace session_processes

// Copies of the game on a stage in processes of their own: the host plays
// survivor 0, the client survivor 1, the computer the Blind. Their survivors
// walk, the host pushes a door, and once all stops every copy holds the same
// poses and the host sends no object's pose any more.

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "LossyRelay.h"
#include "PeerProcess.h"
#include "PeersOnTheDouble.h"

using session_processes::PeerProcess;

namespace replication_processes_test
{


// A start under the sanitizers on a loaded machine takes its time.
const double START_SECONDS = 120;
const double TOLERANCE = 0.05;
// The door's last pose as the host sent it, after the client eased it there.
const double FINAL_TOLERANCE = 0.005;
// Host ticks (20 a second) that must pass without an object's pose once all rests.
const int QUIET_TICKS = 40;

typedef std::map<std::string, std::vector<float>> View;

View parseView(const std::string& line)
{
    View view;
    std::istringstream words(line);
    std::string word;
    words >> word;
    std::string key;
    while (words >> word)
    {
        if (word[0] == 'h' || word[0] == 'm' || word[0] == 'o')
            key = word;
        else if (!key.empty())
            view[key].push_back(std::stof(word));
    }
    return view;
}

// The same keys, every value within the tolerance; an orientation may come
// with its opposite sign.
bool agree(const View& a, const View& b, double tolerance = TOLERANCE)
{
    if (a.size() != b.size() || a.empty())
        return false;
    for (const auto& entry : a)
    {
        const auto other = b.find(entry.first);
        if (other == b.end() || other->second.size() != entry.second.size())
            return false;
        for (std::size_t i = 0; i < entry.second.size(); ++i)
        {
            const float sign = i >= 3 && entry.second.size() == 7 && entry.second[3] * other->second[3] < 0 ? -1 : 1;
            if (std::fabs(entry.second[i] - sign * other->second[i]) > tolerance)
                return false;
        }
    }
    return true;
}

float distance(const std::vector<float>& a, const std::vector<float>& b)
{
    float sum = 0;
    for (std::size_t i = 0; i < 3; ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum);
}

class SessionProcessesReplication : public session_processes::PeersOnTheDouble
{
protected:
    // What each copy heard of the stage and holds, for a failure's message.
    static std::string describe(const std::vector<PeerProcess*>& peers)
    {
        std::ostringstream out;
        for (PeerProcess* peer : peers)
        {
            out << "\n" << peer->name() << ":";
            for (const char* label : {"9", "10", "11", "12", "13", "14", "17"})
                out << " heard " << label << " x" << peer->count(std::string("heard peer ") + label + " ");
            out << " created x" << peer->count("created");
            peer->send("sync");
            out << " " << peer->next("synced", 5);
            peer->send("view");
            out << " " << peer->next("view", 5);
        }
        return out.str();
    }
    std::unique_ptr<PeerProcess> startCopy(const std::string& name)
    {
        // The double reaches it over UDP before it hosts or joins.
        std::unique_ptr<PeerProcess> peer = start(name, OMBRIX_GAME_DATA);
        peer->send("stage");
        EXPECT_FALSE(peer->next("stage ready", START_SECONDS).empty()) << name << " started no engine";
        return peer;
    }

    // Every copy knows every row: survivors 0, 1, 2 in slots 0, 1, 2, the Blind for the computer.
    static void giveRows(PeerProcess& peer)
    {
        for (int row = 0; row < 3; ++row)
            peer.send("row " + std::to_string(row) + " " + std::to_string(row) + " " + std::to_string(row));
        peer.send("monster 5");
    }

    View viewOf(PeerProcess& peer)
    {
        peer.send("view");
        return parseView(peer.next("view ", 30));
    }

    // Polls both until their views agree; the last views in any case.
    bool awaitAgreement(const std::vector<PeerProcess*>& peers, double seconds, std::vector<View>& views)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;)
        {
            views.clear();
            bool same = true;
            for (PeerProcess* peer : peers)
            {
                views.push_back(viewOf(*peer));
                same = same && agree(views.front(), views.back());
            }
            if (same || std::chrono::steady_clock::now() > deadline)
                return same;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }

    // Until two of the host's views half a second apart hold the same poses.
    void awaitStill(PeerProcess& host)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        View last = viewOf(host);
        for (;;)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const View now = viewOf(host);
            if (agree(last, now) || std::chrono::steady_clock::now() > deadline)
                return;
            last = now;
        }
    }

    // Whether, within the time, the client hears the host's characters'
    // states go on for the ticks given without a single object's pose.
    static bool awaitQuietObjects(PeerProcess& client, double seconds)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;)
        {
            const int poses = client.count("heard peer 14 ");
            const int states = client.count("heard peer 13 ");
            while (client.count("heard peer 13 ") < states + QUIET_TICKS)
            {
                if (std::chrono::steady_clock::now() > deadline)
                    return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (client.count("heard peer 14 ") == poses)
                return true;
        }
    }

    void join(PeerProcess& host, PeerProcess& client, int playerId)
    {
        client.send("join 1");
        ASSERT_FALSE(client.next("heard master 405", 60).empty()) << client.name() << " was not let in";
        ASSERT_FALSE(host.next("heard peer 0 from " + std::to_string(playerId), 60).empty())
            << client.name() << " never greeted the host";
    }

    void expectCreatedOnce(PeerProcess& peer, const std::vector<const char*>& characters)
    {
        for (const char* created : characters)
            EXPECT_EQ(1, peer.count(created)) << peer.name() << " " << created;
    }

    // Host on survivor 0, client on survivor 1, the computer's Blind: the
    // session forms, the stage loads on both, the survivors walk and the host
    // pushes a door. Ends with the views of both, which must agree within
    // the time given once all stops.
    void play(PeerProcess& host, PeerProcess& client, double agreeSeconds)
    {
        host.send("host Night");
        ASSERT_FALSE(host.next("heard master 401", 60).empty());
        giveRows(host);
        giveRows(client);
        join(host, client, 1);

        host.send("load Factory");
        for (PeerProcess* peer : {&host, &client})
            for (const char* created : {"created -1", "created 0", "created 1"})
                ASSERT_TRUE(peer->saw(created, START_SECONDS))
                    << peer->name() << " lacks " << created << describe({&host, &client});
        std::vector<View> before;
        awaitAgreement({&host, &client}, START_SECONDS, before);

        host.send("walk forward 90");
        client.send("walk left 60");
        host.send("push door_00 40");
        ASSERT_FALSE(host.next("walked", 60).empty());
        ASSERT_FALSE(client.next("walked", 60).empty());

        awaitStill(host);
        ASSERT_TRUE(awaitAgreement({&host, &client}, agreeSeconds, views)) << describe({&host, &client});
        EXPECT_GT(distance(before[0]["h0"], views[0]["h0"]), 0.5f);
        EXPECT_GT(distance(before[0]["h1"], views[0]["h1"]), 0.5f);
        ASSERT_EQ(1u, views[0].count("m"));
        ASSERT_EQ(1u, views[0].count("odoor_00"));
        EXPECT_FALSE(agree({{"d", before[0]["odoor_00"]}}, {{"d", views[0]["odoor_00"]}})) << "the door never moved";
        // The client saw it move, and it came to rest where the host's did.
        EXPECT_FALSE(agree({{"d", before[1]["odoor_00"]}}, {{"d", views[1]["odoor_00"]}}));
        EXPECT_TRUE(awaitQuietObjects(client, 60)) << "objects at rest are still sent" << describe({&host, &client});
        View rested = viewOf(client);
        EXPECT_TRUE(agree({{"d", viewOf(host)["odoor_00"]}}, {{"d", rested["odoor_00"]}}, FINAL_TOLERANCE))
            << describe({&host, &client});
        // Each character was made once on each copy; the client asked for the
        // stage's state once and announced itself once.
        expectCreatedOnce(host, {"created -1", "created 0", "created 1"});
        expectCreatedOnce(client, {"created -1", "created 0", "created 1"});
        EXPECT_EQ(1, host.count("heard peer 11 from 1"));
        EXPECT_EQ(1, host.count("heard peer 12 from 1"));
        EXPECT_EQ(1, client.count("heard peer 9 from host"));
        EXPECT_EQ(1, client.count("heard peer 10 from host"));
    }

    std::vector<View> views;
};

TEST_F(SessionProcessesReplication, WalkingSurvivorsAndAPushedDoorLookTheSameOnBothCopies)
{
    auto host = startCopy("Anna");
    auto client = startCopy("Boris");
    play(*host, *client, 60);
}

TEST_F(SessionProcessesReplication, ALateJoinerFindsTheSurvivorsAndTheDoorAsTheHostHasThem)
{
    auto host = startCopy("Anna");
    auto client = startCopy("Boris");
    play(*host, *client, 60);
    ASSERT_FALSE(HasFatalFailure());

    auto late = startCopy("Carla");
    giveRows(*late);
    join(*host, *late, 2);
    for (const char* created : {"created -1", "created 0", "created 1", "created 2"})
        ASSERT_TRUE(late->saw(created, START_SECONDS))
            << "the joiner lacks " << created << describe({host.get(), late.get()});
    std::vector<View> all;
    ASSERT_TRUE(awaitAgreement({host.get(), client.get(), late.get()}, 60, all))
        << describe({host.get(), client.get(), late.get()});
    // The door stands where the host pushed it, not where the scene put it.
    EXPECT_TRUE(agree({{"d", views[0]["odoor_00"]}}, {{"d", all[2]["odoor_00"]}}));
    // Everything rests, yet the joiner was sent the poses once.
    EXPECT_GT(late->count("heard peer 14 "), 0);
    EXPECT_EQ(1u, all[2].count("h2"));
    expectCreatedOnce(*late, {"created -1", "created 0", "created 1", "created 2"});
    EXPECT_EQ(1, host->count("heard peer 11 from 2"));
    EXPECT_EQ(1, host->count("heard peer 12 from 2"));
    EXPECT_EQ(1, late->count("heard peer 10 from host"));
}

// Only the local Steam stand-in joins the copies: the double tells them no
// UDP address of each other.
class SessionProcessesReplicationOverSteam : public SessionProcessesReplication
{
protected:
    SessionProcessesReplicationOverSteam() { server.hideUdpAddresses(); }
    std::unique_ptr<PeerProcess> startSteamUser(const std::string& name)
    {
        steamUsers.next();
        return startCopy(name);
    }

    session_processes::LocalSteamUsers steamUsers;
};

TEST_F(SessionProcessesReplicationOverSteam, WalkingSurvivorsAndAPushedDoorLookTheSameOnBothCopies)
{
    auto host = startSteamUser("Anna");
    auto client = startSteamUser("Boris");
    play(*host, *client, 60);
}

// The copies reach each other only through a relay that loses a fifth of the
// packets, repeats some and reorders them.
TEST_F(SessionProcessesReplication, ThroughALossyRelayTheViewsAgreeSoonAfterAllStops)
{
    auto host = startCopy("Anna");
    auto client = startCopy("Boris");
    session_processes::LossyRelay::Faults faults;
    faults.loss = 0.2;
    faults.duplication = 0.1;
    faults.minDelayMs = 1;
    faults.maxDelayMs = 30;
    session_processes::LossyRelay relay(host->udpPort(), client->udpPort(), faults, 24);
    // Users 1 and 2 in the order they came.
    server.announceAt(1, 2, "127.0.0.1", relay.portForFirst());
    server.announceAt(2, 1, "127.0.0.1", relay.portForSecond());
    play(*host, *client, 2);
    EXPECT_GT(relay.lost(), 0);
    EXPECT_GT(relay.repeated(), 0);
}

} // namespace replication_processes_test

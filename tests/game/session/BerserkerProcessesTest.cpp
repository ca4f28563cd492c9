// A client's Berserker teleports through the host: refused on the client's
// own meter below the cost, and granted by the host with both copies ending
// on one spawn point with the cost paid.

#include <string>

#include <gtest/gtest.h>

#include "PeerProcess.h"
#include "PeersOnTheDouble.h"

using session_processes::PeerProcess;

namespace berserker_processes_test
{


// The engine's start and end under the sanitizers on a loaded machine.
const double ENGINE_SECONDS = 120;
// A message's way between the copies on a loaded machine.
const double TRAVEL_SECONDS = 30;

class SessionProcessesBerserker : public session_processes::SteamPeersOnTheDouble
{
protected:
    // Anna hosts, Boris (player 1) joins and plays the Berserker.
    void SetUp() override
    {
        host = start("Anna");
        joiner = start("Boris");
        gather(*host, {joiner.get()});
        for (PeerProcess* copy : {host.get(), joiner.get()})
        {
            copy->send("berserker 1");
            ASSERT_FALSE(copy->next("berserker on", ENGINE_SECONDS).empty()) << copy->name();
        }
    }

    // Both meters, the host's set before anything is asked of it.
    void setEnergy(const std::string& value)
    {
        for (PeerProcess* copy : {host.get(), joiner.get()})
        {
            copy->send("energy " + value);
            ASSERT_EQ(copy->next("energy "), "energy " + value) << copy->name();
        }
    }

    std::unique_ptr<PeerProcess> host;
    std::unique_ptr<PeerProcess> joiner;
};


TEST_F(SessionProcessesBerserker, AClientsTeleportNeedsMoreEnergyThanTheCostAndLandsBothCopiesTogether)
{
    setEnergy("1");
    joiner->send("teleport");
    EXPECT_EQ(joiner->next("shown "), "shown Not enough energy to teleport");

    setEnergy("2");
    joiner->send("teleport");
    ASSERT_TRUE(host->saw("teleported ", TRAVEL_SECONDS));
    ASSERT_TRUE(joiner->saw("teleported ", TRAVEL_SECONDS));
    const std::string onHost = host->last("teleported ");
    EXPECT_TRUE(onHost == "teleported 5 energy 1" || onHost == "teleported 6 energy 1") << onHost;
    EXPECT_EQ(joiner->last("teleported "), onHost);

    // Nothing more moves either copy, and neither dropped anything: the
    // refused press asked nothing of the host.
    for (PeerProcess* copy : {host.get(), joiner.get()})
    {
        copy->send("where");
        EXPECT_EQ(copy->next("where "), "where " + onHost.substr(std::string("teleported ").size())) << copy->name();
        copy->send("sync");
        EXPECT_EQ(copy->next("synced "), "synced 0") << copy->name();
        EXPECT_EQ(copy->count("teleported "), 1) << copy->name();
    }
    EXPECT_EQ(host->count("heard peer 43 from 1"), 1);
    EXPECT_EQ(joiner->count("heard peer 42 from host"), 1);
    EXPECT_EQ(joiner->count("shown "), 1);
    EXPECT_EQ(host->quit(ENGINE_SECONDS), 0);
    EXPECT_EQ(joiner->quit(ENGINE_SECONDS), 0);
}

} // namespace berserker_processes_test

// The host's survivor stands beside a client's Blind: its hallucinated
// flicker reaches nobody, while a real switch of its flashlight is heard.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "PeerProcess.h"
#include "PeersOnTheDouble.h"

using session_processes::PeerProcess;

namespace blind_processes_test
{


// The engine's start and end under the sanitizers on a loaded machine.
const double ENGINE_SECONDS = 120;
// A message's way between the copies on a loaded machine.
const double TRAVEL_SECONDS = 30;

class SessionProcessesBlind : public session_processes::SteamPeersOnTheDouble
{
};


TEST_F(SessionProcessesBlind, AHostSurvivorsFlickerIsNeverHeardButItsSwitchIs)
{
    auto host = start("Anna");
    auto joiner = start("Boris");
    gather(*host, {joiner.get()});
    for (PeerProcess* copy : {host.get(), joiner.get()})
    {
        copy->send("blind 1");
        ASSERT_FALSE(copy->next("blind on", ENGINE_SECONDS).empty()) << copy->name();
    }

    host->send("flicker");
    const std::string flickered = host->next("flickered ");
    ASSERT_FALSE(flickered.empty());
    EXPECT_NE(flickered.find(" flashlight off"), std::string::npos) << "the flashlight ends as it was: " << flickered;
    EXPECT_GT(std::stoi(flickered.substr(std::string("flickered ").size())), 10) << flickered;

    // The switch's message follows any the flicker sent, on the same path.
    host->send("switch");
    EXPECT_EQ(host->next("switched "), "switched on");
    ASSERT_TRUE(joiner->saw("heard peer 41 from host", TRAVEL_SECONDS));
    joiner->send("sync");
    EXPECT_EQ(joiner->next("synced "), "synced 0");
    EXPECT_EQ(joiner->count("heard peer 41"), 1);
    EXPECT_EQ(host->quit(ENGINE_SECONDS), 0);
    EXPECT_EQ(joiner->quit(ENGINE_SECONDS), 0);
}

} // namespace blind_processes_test

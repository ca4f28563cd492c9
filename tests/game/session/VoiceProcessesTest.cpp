#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "PeerProcess.h"
#include "PeersOnTheDouble.h"

using session_processes::PeerProcess;

namespace
{

// Two copies of the game in processes of their own, in one lobby, each
// talking into its voice chat.
class SessionProcessesVoice : public session_processes::PeersOnTheDouble
{
protected:
    SessionProcessesVoice() { ::setenv("ALSOFT_DRIVERS", "null", 1); }
};

} // namespace

TEST_F(SessionProcessesVoice, HostAndJoinerEachHearTheOthersToneAtItsPitch)
{
    auto host = start("Anna");
    auto joiner = start("Boris");
    host->send("host Night");
    ASSERT_EQ("heard master 401 hostinfo -1", host->next("heard master 401"));
    joiner->send("join 1");
    ASSERT_EQ("heard master 405 joininfo 1 -1", joiner->next("heard master 405"));
    ASSERT_FALSE(joiner->next("heard peer 406 from host").empty());

    host->send("voice");
    joiner->send("voice");
    ASSERT_TRUE(host->saw("voice on"));
    ASSERT_TRUE(joiner->saw("voice on"));
    host->send("tone 440 20");
    joiner->send("tone 660 20");

    // In the lobby everybody talks at pitch 1; nobody hears their own voice.
    EXPECT_EQ("hears 1 pitch 1", host->next("hears 1", 15));
    EXPECT_EQ("hears 0 pitch 1", joiner->next("hears 0", 15));
    EXPECT_FALSE(host->saw("hears 0", 0.5));
    EXPECT_FALSE(joiner->saw("hears 1", 0.5));
    EXPECT_EQ(0, host->quit(15));
    EXPECT_EQ(0, joiner->quit(15));
}

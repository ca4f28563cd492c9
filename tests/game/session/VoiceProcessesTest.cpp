#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "MasterServerDouble.h"
#include "PeerProcess.h"

using master_server::MasterServerDouble;
using session_processes::PeerProcess;

namespace
{

// Two copies of the game in processes of their own, in one lobby, each
// talking into its voice chat.
class SessionProcessesVoice : public ::testing::Test
{
protected:
    SessionProcessesVoice()
    {
        ::setenv("OMBRIX_MASTER_HOST", "127.0.0.1", 1);
        ::setenv("OMBRIX_MASTER_PORT", std::to_string(server.port()).c_str(), 1);
        ::setenv("OMBRIX_UPNP", "0", 1);
        ::setenv("ALSOFT_DRIVERS", "null", 1);
    }

    std::unique_ptr<PeerProcess> start(const std::string& name)
    {
        std::unique_ptr<PeerProcess> peer(new PeerProcess(server.port(), name));
        const int expected = ++started;
        EXPECT_TRUE(server.waitFor([expected](const MasterServerDouble::State& state) {
            int reached = 0;
            for (const auto& user : state.users)
                reached += user.publicAddress.empty() ? 0 : 1;
            return reached >= expected;
        }));
        return peer;
    }

    MasterServerDouble server{"127.0.0.1", 0};
    int started = 0;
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

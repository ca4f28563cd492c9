// A client's Statue spawns a clone through the host: both copies hold it under
// the host's id.

#include <gtest/gtest.h>

#include "PeerProcess.h"
#include "PeersOnTheDouble.h"

using session_processes::PeerProcess;

namespace
{

class SessionProcessesStatueClones : public session_processes::SteamPeersOnTheDouble
{
};

} // namespace

TEST_F(SessionProcessesStatueClones, AClientsCloneIsNumberedByTheHostOnBothCopies)
{
    auto host = start("Anna");
    auto joiner = start("Boris");
    gather(*host, {joiner.get()});

    host->send("statue 1");
    joiner->send("statue 1");
    ASSERT_FALSE(host->next("statue on").empty());
    ASSERT_FALSE(joiner->next("statue on").empty());

    // A clone costs two traps armed at the Statue player's request.
    joiner->send("spawn 2 0");
    joiner->send("arm 7");
    ASSERT_FALSE(host->next("heard peer 28 from 1").empty());
    joiner->send("arm 7");
    ASSERT_FALSE(host->next("heard peer 28 from 1").empty());
    joiner->send("spawn 2 0");
    ASSERT_FALSE(host->next("heard peer 36 from 1").empty());
    ASSERT_FALSE(joiner->next("heard peer 37 from host").empty());
    host->send("clones");
    EXPECT_EQ("clones 0", host->next("clones"));
    joiner->send("clones");
    EXPECT_EQ("clones 0", joiner->next("clones"));
    // The first request, without credit, reached nobody.
    EXPECT_EQ(1, host->count("heard peer 36"));
}

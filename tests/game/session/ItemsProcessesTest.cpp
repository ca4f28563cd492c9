// Survivors' copies on the items stage. An honest survivor's pick, unlock and
// looting reach the host's game, and its results every client's. A hostile
// survivor's forged item, grab, trap, death and end-of-game messages are each
// dropped once before the game hears them; only a keyless grab of its own
// survivor gets through.

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "PeerProcess.h"
#include "PeersOnTheDouble.h"

using session_processes::PeerProcess;

namespace items_processes_test
{


// Generous for three sanitized processes on a loaded machine.
const double WAIT_SECONDS = 60;

struct Forgery
{
    int label;
    const char* variant;
};

class SessionProcessesItems : public session_processes::PeersOnTheDouble
{
protected:
    // Host Anna (row 0), the hostile Boris (row 1) and Clara (row 2), all on the items stage.
    void SetUp() override
    {
        host = start("Anna");
        hostile = start("Boris");
        other = start("Clara");
        host->send("host Night");
        ASSERT_EQ(host->next("heard master 401"), "heard master 401 hostinfo -1");
        admit(*hostile, 1);
        admit(*other, 2);
        for (PeerProcess* peer : {host.get(), hostile.get(), other.get()})
        {
            peer->send("items");
            ASSERT_FALSE(peer->next("items on").empty()) << peer->name();
        }
    }

    void admit(PeerProcess& joiner, int playerId)
    {
        joiner.send("join 1");
        ASSERT_EQ(joiner.next("heard master 405"),
                  "heard master 405 joininfo " + std::to_string(playerId) + " -1");
        ASSERT_FALSE(joiner.next("heard peer 406 from host", WAIT_SECONDS).empty());
        ASSERT_FALSE(host->next("heard peer 0 from " + std::to_string(playerId), WAIT_SECONDS).empty());
    }

    static std::string digest(PeerProcess& peer)
    {
        peer.send("digest");
        return peer.next("digest");
    }

    std::unique_ptr<PeerProcess> host;
    std::unique_ptr<PeerProcess> hostile;
    std::unique_ptr<PeerProcess> other;
};


TEST_F(SessionProcessesItems, EveryForgeryIsDroppedOnceAndChangesNothing)
{
    const std::string hostBefore = digest(*host);
    const std::string otherBefore = digest(*other);
    ASSERT_EQ("digest", hostBefore);

    const std::vector<Forgery> forgeries = {{33, ""},     {19, "far"},    {19, "taken"}, {19, "other"}, {24, "holder"},
                                            {24, "dead"}, {28, ""},       {30, ""},      {31, ""},      {48, ""},
                                            {20, ""},     {25, ""},       {29, ""},      {34, ""}};
    for (const Forgery& forgery : forgeries)
    {
        const std::string what = "forge " + std::to_string(forgery.label) + " " + forgery.variant;
        const int before = host->drops(forgery.label);
        hostile->send(what);
        EXPECT_EQ(before + 1, host->dropsReaching(forgery.label, before + 1)) << what;
    }

    // Its own survivor may try a locked door without the key: the game hears
    // it (and only rattles the door).
    const int grabDrops = host->drops(24);
    hostile->send("forge 24 self");
    ASSERT_FALSE(host->next("heard peer 24 from 1", WAIT_SECONDS).empty());

    // A death sent past the host reaches nothing on the other client.
    hostile->send("forge 34 to " + std::to_string(other->udpPort()));
    EXPECT_EQ(1, other->dropsReaching(34, 1));

    // A second keyless try, sent last, settles what is still under way.
    hostile->send("forge 24 self");
    ASSERT_FALSE(host->next("heard peer 24 from 1", WAIT_SECONDS).empty());
    EXPECT_EQ(grabDrops, host->drops(24));
    EXPECT_EQ(3, host->drops(19));
    EXPECT_EQ(2, host->drops(24));
    for (int label : {33, 28, 30, 31, 48, 20, 25, 29, 34})
        EXPECT_EQ(1, host->drops(label)) << label;
    EXPECT_EQ("digest 24x2", digest(*host));
    EXPECT_EQ(1, other->drops(34));
    EXPECT_EQ(otherBefore, digest(*other));
    EXPECT_EQ(0, other->count("heard peer 34"));
    EXPECT_EQ(0, host->count("heard peer 34"));
}

TEST_F(SessionProcessesItems, AnHonestPickUnlockAndLootPassBothWays)
{
    const std::vector<std::pair<int, int>> exchanges = {{19, 20}, {24, 25}, {21, 22}};
    for (const auto& exchange : exchanges)
    {
        const std::string request = std::to_string(exchange.first);
        const std::string result = std::to_string(exchange.second);
        hostile->send("ask " + request);
        ASSERT_FALSE(host->next("heard peer " + request + " from 1", WAIT_SECONDS).empty()) << request;
        host->send("tell " + result + " 1");
        for (PeerProcess* client : {hostile.get(), other.get()})
            ASSERT_FALSE(client->next("heard peer " + result + " from host", WAIT_SECONDS).empty())
                << result << " at " << client->name();
    }
    EXPECT_EQ("digest 19x1 21x1 24x1", digest(*host));
    for (PeerProcess* client : {hostile.get(), other.get()})
    {
        EXPECT_EQ("digest 20x1 22x1 25x1", digest(*client)) << client->name();
        for (int label : {20, 22, 25})
            EXPECT_EQ(0, client->drops(label)) << label << " at " << client->name();
    }
    for (int label : {19, 21, 24})
        EXPECT_EQ(0, host->drops(label)) << label;
}

} // namespace items_processes_test

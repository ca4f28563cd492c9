// Two copies of the game with the game's own item, lock, death and game-mode
// rules on the vault test stage: the host plays survivor 0, the client
// survivor 1. The host's survivor picks the loot and dies; the client's picks
// the silver key, unlocks the door with it and loots the body. Both copies
// then hold the same masks, static flags, items and lives, over the
// master-server double and over the local Steam stand-in, where only the
// client counts the unlock. A hostile survivor's forgeries against such a
// host are each dropped once and leave the host holding what it held.

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "PeerProcess.h"
#include "PeersOnTheDouble.h"
#include "engine/core/steam/LocalSteamApi.h"

using session_processes::PeerProcess;

namespace items_on_stage_processes_test
{


// A start under the sanitizers on a loaded machine takes its time.
const double START_SECONDS = 120;
const double WAIT_SECONDS = 60;
const char* const STAGE = "Zz_Test_Vault";
// The stage's masks: the loot (a numeric code), the silver key and the door it opens.
const int LOOT_MASK = 11;
const int KEY_MASK = 36;
const int DOOR_MASK = 1036;
const int FIRST_BODY = 50;

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

template <class Transport>
class SessionProcessesItemsOnStage : public Transport
{
protected:
    std::unique_ptr<PeerProcess> startCopy(const std::string& name)
    {
        std::unique_ptr<PeerProcess> peer = this->start(name, OMBRIX_TEST_GAME_DATA);
        peer->send("stage");
        EXPECT_FALSE(peer->next("stage ready", START_SECONDS).empty()) << name << " started no engine";
        // Survivors 0 and 1 in slots 0 and 1; the computer's Blind, which
        // never moves by itself.
        peer->send("row 0 0 0");
        peer->send("row 1 1 1");
        peer->send("monster 5");
        return peer;
    }

    // The host's session with the client in it and the stage loaded on both.
    void gatherOnStage(PeerProcess& host, PeerProcess& client)
    {
        host.send("host Night");
        ASSERT_FALSE(host.next("heard master 401", WAIT_SECONDS).empty());
        client.send("join 1");
        ASSERT_FALSE(client.next("heard master 405", WAIT_SECONDS).empty()) << "the client was not let in";
        ASSERT_FALSE(host.next("heard peer 0 from 1", WAIT_SECONDS).empty()) << "the client never greeted";
        host.send(std::string("load ") + STAGE);
        for (PeerProcess* peer : {&host, &client})
            for (const char* created : {"created 0", "created 1"})
                ASSERT_TRUE(peer->saw(created, START_SECONDS))
                    << peer->name() << " lacks " << created << ": " << holdings(host) << " / " << holdings(client)
                    << " client heard 9 x" << client.count("heard peer 9 ") << " 10 x" << client.count("heard peer 10 ")
                    << " 13 x" << client.count("heard peer 13 ") << " host heard 17 x"
                    << host.count("heard peer 17 ") << " 11 x" << host.count("heard peer 11 ") << " "
                    << synced(client) << " " << client.last("heard");
    }

    static std::string synced(PeerProcess& peer)
    {
        peer.send("sync");
        return peer.next("synced", WAIT_SECONDS);
    }

    static std::string holdings(PeerProcess& peer)
    {
        peer.send("holdings");
        return peer.next("holdings", WAIT_SECONDS);
    }

    // Polls the copy until its holdings hold the text; its last holdings.
    static std::string awaitHolding(PeerProcess& peer, const std::string& text)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(WAIT_SECONDS);
        std::string last = holdings(peer);
        while (last.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            last = holdings(peer);
        }
        return last;
    }

    // The id the copy says it acted on.
    static std::string did(PeerProcess& peer, const std::string& command)
    {
        peer.send(command);
        const std::string verb = command.substr(0, command.find(' '));
        const std::string line = peer.next("did " + verb, WAIT_SECONDS);
        return line.empty() ? std::string() : line.substr(line.rfind(' ') + 1);
    }

    // Loot picked and the body left on the host, key picked, door unlocked
    // and body looted by the client: each result awaited on the copy that
    // acts next, then both copies' holdings must end the same.
    void playItems(PeerProcess& host, PeerProcess& client)
    {
        gatherOnStage(host, client);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());

        const std::string loot = did(host, "pick " + std::to_string(LOOT_MASK));
        const std::string key = did(client, "pick " + std::to_string(KEY_MASK));
        ASSERT_FALSE(loot.empty() || key.empty());
        const std::string picked = " h0:" + std::to_string(LOOT_MASK) + " h1:" + std::to_string(KEY_MASK) + " ";
        ASSERT_NE(std::string::npos, awaitHolding(client, picked).find(picked))
            << "the key or the loot never reached the client";

        const std::string door = did(client, "grab " + std::to_string(DOOR_MASK));
        ASSERT_FALSE(door.empty());
        const std::string unlocked = " " + door + ":" + std::to_string(DOOR_MASK) + ":d";
        ASSERT_NE(std::string::npos, awaitHolding(host, unlocked).find(unlocked)) << "the host never unlocked";
        client.send("release");

        host.send("kill 0");
        const std::string body = " b" + std::to_string(FIRST_BODY) + ":-1:" + std::to_string(LOOT_MASK);
        ASSERT_NE(std::string::npos, awaitHolding(client, body).find(body)) << "no body with the loot";
        ASSERT_EQ(std::to_string(FIRST_BODY), did(client, "loot " + std::to_string(FIRST_BODY)));

        // The key first and the loot after it, in the order obtained; the body
        // emptied, out of the way.
        const std::string looted = " h1:" + std::to_string(KEY_MASK) + "," + std::to_string(LOOT_MASK) + " b" +
                                   std::to_string(FIRST_BODY) + ":-2: ";
        const std::string hostHolds = awaitHolding(host, looted);
        const std::string clientHolds = awaitHolding(client, looted);
        EXPECT_NE(std::string::npos, hostHolds.find(looted)) << hostHolds;
        // Only the host, whose survivor fell, watches another.
        const std::string spectating = " spectating";
        const std::string playing = " playing";
        ASSERT_TRUE(endsWith(hostHolds, spectating)) << hostHolds;
        ASSERT_TRUE(endsWith(clientHolds, playing)) << clientHolds;
        EXPECT_EQ(hostHolds.substr(0, hostHolds.size() - spectating.size()),
                  clientHolds.substr(0, clientHolds.size() - playing.size()));
        // The picked objects are gone from both, the door stands open on both.
        for (const std::string& picked : {loot, key})
            EXPECT_EQ(std::string::npos, clientHolds.find(" " + picked + ":")) << picked;
        EXPECT_NE(std::string::npos, clientHolds.find(unlocked)) << clientHolds;
        EXPECT_EQ(1, host.count("heard peer 19 from 1"));
        EXPECT_EQ(1, host.count("heard peer 24 from 1"));
        EXPECT_EQ(1, host.count("heard peer 21 from 1"));
    }
};

typedef SessionProcessesItemsOnStage<session_processes::PeersOnTheDouble> SessionProcessesItemsOnStageOverUdp;

TEST_F(SessionProcessesItemsOnStageOverUdp, AKeyPickedADoorUnlockedAndABodyLootedLookAlikeOnBothCopies)
{
    auto host = startCopy("Anna");
    auto client = startCopy("Boris");
    playItems(*host, *client);
}

class SessionProcessesItemsOnStageOverSteam
    : public SessionProcessesItemsOnStage<session_processes::SteamPeersOnTheDouble>
{
protected:
    // The unlocks a user's copy last stored; Steam users are numbered from 1 as started.
    std::string doorsUnlocked(int user) const
    {
        const std::map<std::string, std::string> stats =
            steam::LocalSteamApi::readStoredStats(steamUsers.where().string(), user);
        const auto found = stats.find("int doors_unlocked");
        return found == stats.end() ? std::string("none") : found->second;
    }
};

TEST_F(SessionProcessesItemsOnStageOverSteam, TheCopiesAgreeAndOnlyTheUnlockersCopyCountsTheUnlock)
{
    auto host = startCopy("Anna");
    auto client = startCopy("Boris");
    playItems(*host, *client);
    ASSERT_FALSE(HasFatalFailure());
    // A copy stores a statistic as soon as it counts it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(WAIT_SECONDS);
    while (doorsUnlocked(2) != "1" && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ("1", doorsUnlocked(2));
    const std::string hostCount = doorsUnlocked(1);
    EXPECT_TRUE(hostCount == "0" || hostCount == "none") << hostCount;
}

struct Forgery
{
    int label;
    const char* variant;
};

// The host plays survivor 0 and holds the silver key, the hostile client
// survivor 1 and the other client survivor 2: the hostile's forgeries meet
// the host's real rules.
class SessionProcessesItemsOnStageHostile : public SessionProcessesItemsOnStageOverUdp
{
protected:
    void SetUp() override
    {
        host = startCopy("Anna");
        hostile = startCopy("Boris");
        other = startCopy("Clara");
        for (PeerProcess* peer : {host.get(), hostile.get(), other.get()})
            peer->send("row 2 2 2");
        host->send("host Night");
        ASSERT_FALSE(host->next("heard master 401", WAIT_SECONDS).empty());
        admit(*hostile, 1);
        admit(*other, 2);
        host->send(std::string("load ") + STAGE);
        for (PeerProcess* peer : {host.get(), hostile.get(), other.get()})
            for (const char* created : {"created 0", "created 1", "created 2"})
                ASSERT_TRUE(peer->saw(created, START_SECONDS)) << peer->name() << " lacks " << created;
        // The far key, the key survivor 0 takes, survivor 2's item and the door.
        for (PeerProcess* peer : {host.get(), hostile.get(), other.get()})
        {
            peer->send("items " + std::to_string(FAR_KEY_MASK) + " " + std::to_string(KEY_MASK) + " " +
                       std::to_string(LOOT_MASK) + " " + std::to_string(DOOR_MASK));
            ASSERT_FALSE(peer->next("items on stage", WAIT_SECONDS).empty()) << peer->name();
        }
        ASSERT_FALSE(did(*host, "pick " + std::to_string(KEY_MASK)).empty());
        const std::string holder = " h0:" + std::to_string(KEY_MASK) + " ";
        for (PeerProcess* peer : {host.get(), other.get()})
            ASSERT_NE(std::string::npos, awaitHolding(*peer, holder).find(holder)) << peer->name();
    }

    void admit(PeerProcess& joiner, int playerId)
    {
        joiner.send("join 1");
        ASSERT_FALSE(joiner.next("heard master 405", WAIT_SECONDS).empty()) << joiner.name();
        ASSERT_FALSE(host->next("heard peer 0 from " + std::to_string(playerId), WAIT_SECONDS).empty())
            << punches(*host) << "; " << punches(joiner);
    }

    // What a copy last said of its punches toward other players.
    static std::string punches(PeerProcess& peer)
    {
        return peer.name() + " said \"" + peer.last("Connected to player") + "\" and \"" +
               peer.last("Failed to connect") + "\"";
    }

    static const int FAR_KEY_MASK = 8;
    std::unique_ptr<PeerProcess> host;
    std::unique_ptr<PeerProcess> hostile;
    std::unique_ptr<PeerProcess> other;
};

TEST_F(SessionProcessesItemsOnStageHostile, EveryForgeryIsDroppedOnceAndTheHostHoldsWhatItHeld)
{
    const std::string hostBefore = holdings(*host);
    const std::string otherBefore = holdings(*other);
    ASSERT_NE(std::string::npos, otherBefore.find(" h2:")) << otherBefore;
    ASSERT_NE(std::string::npos, otherBefore.find(" playing")) << otherBefore;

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

    // Its own survivor may try the locked door without the key: the host's
    // rules hear it and only rattle the door.
    hostile->send("forge 24 self");
    ASSERT_FALSE(host->next("heard peer 24 from 1", WAIT_SECONDS).empty());
    ASSERT_FALSE(hostile->next("heard peer 25 from host", WAIT_SECONDS).empty());

    // A death sent past the host reaches nothing on the other client.
    hostile->send("forge 34 to " + std::to_string(other->udpPort()));
    EXPECT_EQ(1, other->dropsReaching(34, 1));

    EXPECT_EQ(3, host->drops(19));
    EXPECT_EQ(2, host->drops(24));
    for (int label : {33, 28, 30, 31, 48, 20, 25, 29, 34})
        EXPECT_EQ(1, host->drops(label)) << label;
    EXPECT_EQ(hostBefore, holdings(*host));
    EXPECT_EQ(otherBefore, holdings(*other));
    EXPECT_EQ(0, other->count("heard peer 34"));
    EXPECT_EQ(0, host->count("heard peer 34"));
}

} // namespace items_on_stage_processes_test

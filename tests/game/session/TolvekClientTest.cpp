/*
 * Tests TolvekClient's session bookkeeping by feeding it master packets, peer packets and finished
 * punch-throughs, and by calling leaveSession and kickPeer directly. Observers are Recorders
 * registered at observer places. Each test reads the lines the observers recorded after handle(0)
 * runs. Refused input is checked through the authority's drop counts, which are keyed by the
 * number a packet is recorded under and a DropReason. The harness helpers host, join, tcp, udp and
 * address build the sessions and packets, so a test states only the order of events and their
 * outcome.
 */
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "SessionHarness.h"
#include "app/tolvek/ObserverPlaces.h"
#include "game/protocol/ChatMessage.h"
#include "game/protocol/Greetings.h"
#include "game/protocol/RemovePlayer.h"

using tolvek_network::DropReason;
namespace observer_place = tolvek::observer_place;
using tolvek_network::TolvekClient;
using Lines = std::vector<std::string>;

namespace tolvek_client_test
{

using namespace session_harness;

// Ports used as peer addresses. STRANGER_PORT is never introduced by onPunchThroughSucceeded in
// any test that sends from it.
const int HOST_PORT = 41000;
const int STRANGER_PORT = 41999;

// A ChatMessage used as ordinary peer traffic. Only whether it is delivered or dropped is checked,
// never its text; it is recorded as "peer 4".
boost::shared_ptr<tolvek::ChatMessage> chat()
{
    return boost::make_shared<tolvek::ChatMessage>("#0088ffAnna: #cccccchi");
}

class TolvekClientTest : public ::testing::Test
{
protected:
    // Every fixture client starts with this recorder at STAGE_HANDLER, so tests that add observers
    // see them alongside it.
    TolvekClientTest() : recorder(boost::make_shared<Recorder>()) { client.addObserver(recorder, observer_place::STAGE_HANDLER); }

    // Runs handle(0), then takes and clears the recorder's lines, so each call returns only what
    // arrived since the previous call.
    Lines delivered()
    {
        client.handle(0);
        Lines lines = recorder->own;
        recorder->own.clear();
        return lines;
    }

    // The punch-through client pointer is empty, so tests report punch-through results themselves
    // by calling onPunchThroughSucceeded.
    TolvekClient client{boost::shared_ptr<game_network::UdpPunchThroughClient>()};
    boost::shared_ptr<Recorder> recorder;
};


// With no session, leaving is a no-op, and -1 stands for "no player" and "no host user".
TEST_F(TolvekClientTest, StartsOutsideAnySessionAndLeavingThenChangesNothing)
{
    client.leaveSession();
    EXPECT_EQ(client.localPlayerId(), -1);
    EXPECT_FALSE(client.isHost());
    EXPECT_EQ(client.hostUserId(), -1);
}

// A HostInfo with no seat held makes this copy player 0. A host that already joined as 3 keeps
// seat 3. Each of the three session messages also reaches the observer.
TEST_F(TolvekClientTest, HostInfoMakesThisCopyHostAsPlayerZeroOrKeepsTheIdItHolds)
{
    client.onMasterPacket(tcp(boost::make_shared<tolvek_network::HostInfo>()));
    EXPECT_TRUE(client.isHost());
    EXPECT_EQ(client.localPlayerId(), 0);

    client.onMasterPacket(tcp(boost::make_shared<tolvek_network::JoinInfo>(3, 7, -1)));
    EXPECT_FALSE(client.isHost());
    client.onMasterPacket(tcp(boost::make_shared<tolvek_network::HostInfo>()));
    EXPECT_TRUE(client.isHost());
    EXPECT_EQ(client.localPlayerId(), 3);
    EXPECT_EQ((Lines{"master 401", "master 405", "master 401"}), delivered());
}

// The third JoinInfo argument and idToRemove each produce a "master 411" line ahead of their own
// packet's line, as RemovePlayer(1) does in the ordering test. Both observers get the same
// sequence. hostUserId keeps the 7 from the JoinInfo.
TEST_F(TolvekClientTest, AnIdToRemoveReachesEveryObserverAsARemovePlayerJustBefore)
{
    auto second = boost::make_shared<Recorder>();
    client.addObserver(second, observer_place::PLAYERS_STATS_HANDLER);
    client.onMasterPacket(tcp(boost::make_shared<tolvek_network::JoinInfo>(1, 7, 3)));
    auto info = boost::make_shared<tolvek_network::HostInfo>();
    info->idToRemove = 2;
    client.onMasterPacket(tcp(info));
    const Lines expected{"master 411", "master 405", "master 411", "master 401"};
    EXPECT_EQ(expected, delivered());
    EXPECT_EQ(expected, second->own);
    EXPECT_EQ(client.hostUserId(), 7);
}

TEST_F(TolvekClientTest, SessionMessagesWithIdsOutOfRangeDoNoBookkeeping)
{
    // A JoinInfo for a sixth player, or one that removes its own player, is dropped.
    client.onMasterPacket(tcp(boost::make_shared<tolvek_network::JoinInfo>(5, 7, -1)));
    client.onMasterPacket(tcp(boost::make_shared<tolvek_network::JoinInfo>(2, 7, 2)));
    EXPECT_EQ(client.localPlayerId(), -1);
    EXPECT_EQ(client.hostUserId(), -1);

    // Makes this copy host with player 1 at port 41001, so the out-of-range RemovePlayer(9) can be
    // shown to leave that address known.
    host(client, {{1, 41001}});
    client.onMasterPacket(tcp(boost::make_shared<tolvek_network::RemovePlayer>(9)));
    EXPECT_TRUE(client.isKnownAddress(address(41001)));

    // A HostInfo naming a seventh player is taken as one naming nobody.
    auto info = boost::make_shared<tolvek_network::HostInfo>();
    info->idToRemove = 7;
    client.onMasterPacket(tcp(info));
    EXPECT_TRUE(client.isHost());
    // Master lines come before the peer line within one handle, as the ordering test shows. So the
    // second HostInfo's line precedes the admission line from host().
    EXPECT_EQ((Lines{"master 401", "master 401", "peer 410 from 1"}), delivered());
    auto seen = boost::make_shared<tolvek_network::HostInfo>();
    // Rebuilds the last master packet the recorder kept, to show observers received idToRemove
    // rewritten to -1.
    ASSERT_TRUE(recorder->masterPackets.back()->buildInto(seen));
    EXPECT_EQ(seen->idToRemove, -1);
    // The two JoinInfos above each count as BAD_VALUES under 405, and RemovePlayer(9) counts once
    // under 411.
    EXPECT_EQ(client.getAuthority().dropCount(405, DropReason::BAD_VALUES), 2);
    EXPECT_EQ(client.getAuthority().dropCount(411, DropReason::BAD_VALUES), 1);
}

TEST_F(TolvekClientTest, LeavingEndsTheSessionButKeepsTheHostUser)
{
    // Joins as player 2 with host user 7 at HOST_PORT.
    join(client, 2, HOST_PORT);
    ASSERT_TRUE(client.isKnownAddress(address(HOST_PORT)));
    client.leaveSession();
    EXPECT_EQ(client.localPlayerId(), -1);
    EXPECT_FALSE(client.isKnownAddress(address(HOST_PORT)));
    // Leaving forgets the seat and the host's address, but hostUserId still reports the last host
    // user.
    EXPECT_EQ(client.hostUserId(), 7);
}

TEST_F(TolvekClientTest, APunchThroughFinishingAfterLeavingGivesNoHost)
{
    client.onMasterPacket(tcp(boost::make_shared<tolvek_network::JoinInfo>(2, 7, -1)));
    client.leaveSession();
    // The punch-through for the former host user finishes after leaving, so its address must not
    // become known.
    client.onPunchThroughSucceeded(7, address(HOST_PORT));
    EXPECT_FALSE(client.isKnownAddress(address(HOST_PORT)));
    client.onPeerPacket(udp(chat(), address(HOST_PORT)));
    EXPECT_EQ(Lines{"master 405"}, delivered());
    // The chat arriving with no session counts as OUTSIDE_SESSION under 4, the number chat records
    // are recorded under.
    EXPECT_EQ(client.getAuthority().dropCount(4, DropReason::OUTSIDE_SESSION), 1);
}

TEST_F(TolvekClientTest, AJoiningClientHearsOnlyItsHostOnceReached)
{
    client.onMasterPacket(tcp(boost::make_shared<tolvek_network::JoinInfo>(2, 7, -1)));
    client.onPeerPacket(udp(chat(), address(HOST_PORT))); // not reached yet
    client.onPunchThroughSucceeded(8, address(STRANGER_PORT)); // someone else
    client.onPunchThroughSucceeded(7, address(HOST_PORT));
    client.onPeerPacket(udp(chat(), address(STRANGER_PORT)));
    client.onPeerPacket(udp(chat(), address(HOST_PORT)));
    EXPECT_EQ((Lines{"master 405", "peer 4 from host"}), delivered());
    // Two WRONG_SENDER drops: the chat sent before user 7's punch-through finished, and the chat
    // from user 8's address, which is reached but is not the host.
    EXPECT_EQ(client.getAuthority().dropCount(4, DropReason::WRONG_SENDER), 2);
}

TEST_F(TolvekClientTest, TheHostAdmitsOnlyIntroducedAddressesUnderFreeIds)
{
    client.onMasterPacket(tcp(boost::make_shared<tolvek_network::HostInfo>()));
    client.onPunchThroughSucceeded(101, address(41001));
    client.onPunchThroughSucceeded(102, address(41002));
    auto claim = [&](int id, int port) {
        client.onPeerPacket(udp(boost::make_shared<tolvek_network::PlayerId>(id), address(port)));
    };
    // The four refused claims are the host's own seat 0, seat 5, seat 1 from a second address, and
    // seat 2 from an address already holding 1. The stranger's claim is held and not counted.
    claim(1, STRANGER_PORT); // never introduced: held, not dropped yet
    claim(0, 41001);         // the host's own id
    claim(5, 41001);         // no such seat
    claim(1, 41001);
    claim(1, 41002); // taken by another address
    claim(2, 41001); // this address holds 1 already
    claim(1, 41001); // the same claim again is answered again
    // The repeated claim by 41001 for seat 1 is delivered a second time rather than refused.
    EXPECT_EQ((Lines{"master 401", "peer 410 from 1", "peer 410 from 1"}), delivered());
    // The four refusals are seat 0, seat 5, the taken seat 1, and the second seat for 41001. The
    // stranger's held claim is not among them.
    EXPECT_EQ(client.getAuthority().dropCount(410, DropReason::NOT_ADMITTED), 4);

    // The seat is free again once the master says its player left.
    client.onMasterPacket(tcp(boost::make_shared<tolvek_network::RemovePlayer>(1)));
    // After RemovePlayer(1) frees seat 1, the second address can take it, and the first address is
    // forgotten.
    claim(1, 41002);
    EXPECT_TRUE(client.isKnownAddress(address(41002)));
    EXPECT_FALSE(client.isKnownAddress(address(41001)));
}

TEST_F(TolvekClientTest, AGreetingThatOutrunsTheHostsOwnPunchIsAdmittedWhenThatPunchArrives)
{
    auto claim = [&](int id, int port) {
        client.onPeerPacket(udp(boost::make_shared<tolvek_network::PlayerId>(id), address(port)));
    };
    // Still the client of a host that left, when the next joiner greets.
    join(client, 1, HOST_PORT);
    claim(2, 41002);
    claim(3, STRANGER_PORT); // never introduced
    client.onMasterPacket(tcp(boost::make_shared<tolvek_network::HostInfo>()));
    ASSERT_TRUE(client.isHost());
    // A resent greeting from the same address is held only once, so a single admission line
    // appears when 41002's punch arrives.
    claim(2, 41002); // resent, kept once
    claim(4, 41004);
    // Held greetings deliver nothing until their address is reached by a punch-through.
    EXPECT_EQ((Lines{"master 405", "master 401"}), delivered());

    client.onPunchThroughSucceeded(102, address(41002));
    client.onPunchThroughSucceeded(104, address(41004));
    EXPECT_EQ((Lines{"peer 410 from 2", "peer 410 from 4"}), delivered());
    // A second punch-through for an address already admitted finds no greeting left to admit.
    client.onPunchThroughSucceeded(102, address(41002));
    EXPECT_TRUE(delivered().empty()) << "a greeting is taken once";
    EXPECT_FALSE(client.isKnownAddress(address(STRANGER_PORT)));
    // Held and admitted greetings were never dropped; the stranger's counts
    // once the session ends without its punch.
    EXPECT_EQ(client.getAuthority().totalDrops(), 0);
    client.leaveSession();
    // The stranger's greeting, never matched by a punch-through, is counted as NOT_ADMITTED only
    // when leaveSession discards it.
    EXPECT_EQ(client.getAuthority().dropCount(410, DropReason::NOT_ADMITTED), 1);
}

TEST_F(TolvekClientTest, ObserversHearInTheirFixedOrderMasterPacketsFirst)
{
    Lines lines;
    auto chatWindow = boost::make_shared<Recorder>(false, &lines);
    auto stage = boost::make_shared<Recorder>(false, &lines);
    auto voice = boost::make_shared<Recorder>(true, &lines);
    chatWindow->name = "chat";
    stage->name = "stage";
    voice->name = "voice";
    // A separate client with no fixture recorder, so `lines` holds only these three observers.
    TolvekClient ordered{boost::shared_ptr<game_network::UdpPunchThroughClient>()};
    // The observers are added in an order other than the delivery order, showing that the observer
    // place, not the call order, decides who hears first.
    ordered.addObserver(chatWindow, observer_place::CHAT_WINDOW_HANDLER);
    ordered.addObserver(voice, observer_place::VOICE_CHAT_HANDLER);
    ordered.addObserver(stage, observer_place::STAGE_HANDLER);

    // Outside a session the session-only voice handler hears nothing.
    ordered.onMasterPacket(tcp(boost::make_shared<tolvek_network::RemovePlayer>(1)));
    ordered.handle(0);
    // RemovePlayer with no session still reaches stage and chat, in that order.
    EXPECT_EQ((Lines{"stage: master 411", "chat: master 411"}), lines);

    lines.clear();
    join(ordered, 2, HOST_PORT);
    ordered.onPeerPacket(udp(chat(), address(HOST_PORT)));
    ordered.handle(0);
    // Observers run in place order: stage, then voice, then chat. Each hears its master packets
    // before its peer packets.
    EXPECT_EQ((Lines{"stage: master 405", "stage: peer 4 from host", "voice: master 405", "voice: peer 4 from host",
                     "chat: master 405", "chat: peer 4 from host"}),
              lines);
}

TEST_F(TolvekClientTest, AnObserverThatThrowsKeepsNothingFromTheOthers)
{
    // An observer whose onMasterPacket always throws, placed at the same place as the fixture
    // recorder.
    class Failing : public tolvek_network::NetworkObserver
    {
    public:
        Failing() : NetworkObserver(false) {}
        void onMasterPacket(boost::shared_ptr<network::TcpPacket>) override { throw std::runtime_error("broken"); }
    };
    client.addObserver(boost::make_shared<Failing>(), observer_place::STAGE_HANDLER);
    client.onMasterPacket(tcp(boost::make_shared<tolvek_network::HostInfo>()));
    EXPECT_EQ(Lines{"master 401"}, delivered());
    // The recorder still gets the HostInfo, and the exception is counted once as OBSERVER_FAILED
    // under 401 instead of escaping.
    EXPECT_EQ(client.getAuthority().dropCount(401, DropReason::OBSERVER_FAILED), 1);
}

TEST_F(TolvekClientTest, SendsFromOtherThreadsMeetTheSessionChangingUnderThem)
{
    std::atomic<bool> running{true};
    std::vector<std::thread> senders;
    // Two threads call the sending and lookup methods while the main thread rebuilds the session
    // 50 times. The test checks that the run completes and the final state comes from the last
    // join.
    for (int i = 0; i < 2; ++i)
        senders.emplace_back([&] {
            while (running)
            {
                client.sendToAll(chat(), false);
                client.sendToHost(chat(), false);
                client.isKnownAddress(address(41001));
            }
        });
    for (int round = 0; round < 50; ++round)
    {
        // Each round hosts with two players, removes one, pumps observers, leaves, then joins as
        // player 3.
        host(client, {{1, 41001}, {2, 41002}});
        client.onMasterPacket(tcp(boost::make_shared<tolvek_network::RemovePlayer>(1)));
        client.handle(0);
        client.leaveSession();
        join(client, 3, HOST_PORT);
    }
    running = false;
    for (std::thread& sender : senders)
        sender.join();
    EXPECT_EQ(client.localPlayerId(), 3);
}

TEST_F(TolvekClientTest, AKickedPlayerIsRemovedAndNotHeardOrAdmittedAgainUntilItHasLeft)
{
    client.onMasterPacket(tcp(boost::make_shared<tolvek_network::HostInfo>()));
    client.onPunchThroughSucceeded(101, address(41001));
    client.onPeerPacket(udp(boost::make_shared<tolvek_network::PlayerId>(1), address(41001)));
    // Discards the admission lines so later expectations see only the kick's effects.
    delivered();

    client.kickPeer(1);
    // The kick tells observers at once, with a removal line, and forgets the player's address.
    EXPECT_EQ((Lines{"master 411"}), delivered());
    EXPECT_FALSE(client.isKnownAddress(address(41001)));
    // Its copy ignores the kick: what it sends, its claims included, reaches nobody.
    client.onPeerPacket(udp(chat(), address(41001)));
    client.onPeerPacket(udp(boost::make_shared<tolvek_network::PlayerId>(1), address(41001)));
    // Even a fresh punch-through from the kicked address does not let its claim for any seat
    // through.
    client.onPunchThroughSucceeded(101, address(41001));
    client.onPeerPacket(udp(boost::make_shared<tolvek_network::PlayerId>(2), address(41001)));
    EXPECT_EQ(Lines{}, delivered());
    EXPECT_FALSE(client.isKnownAddress(address(41001)));

    // A kick of nobody, or by a copy that does not host, does nothing.
    client.kickPeer(3);
    EXPECT_EQ(Lines{}, delivered());

    // Its copy obeys after all and leaves: the game, told at the kick, is not
    // told again. The master server lets it join again, as player 1 once
    // more, and so does the host.
    client.onMasterPacket(tcp(boost::make_shared<tolvek_network::RemovePlayer>(1)));
    // The master's RemovePlayer for the kicked player is absorbed, not passed on, because
    // observers were already told at the kick.
    EXPECT_EQ(Lines{}, delivered());
    client.onPunchThroughSucceeded(101, address(41001));
    client.onPeerPacket(udp(boost::make_shared<tolvek_network::PlayerId>(1), address(41001)));
    client.onPeerPacket(udp(chat(), address(41001)));
    EXPECT_EQ((Lines{"peer 410 from 1", "peer 4 from 1"}), delivered());
    EXPECT_TRUE(client.isKnownAddress(address(41001)));
    // Its next going is told as any player's.
    client.onMasterPacket(tcp(boost::make_shared<tolvek_network::RemovePlayer>(1)));
    // Once the kicked player has left and rejoined, its removal is passed on like any player's.
    EXPECT_EQ(Lines{"master 411"}, delivered());
}

} // namespace tolvek_client_test

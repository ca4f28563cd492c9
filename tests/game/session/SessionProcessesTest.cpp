/*
 * Runs copies of the game as separate processes against a master server double and checks the
 * session's lifecycle: hosting, listing, joining with or without a password, chat, leaving,
 * refused joins, a new host after the old one quits, a late punch-through, a stranger's packets,
 * and acknowledged pings. Each test drives a copy through text commands and reads its output lines
 * with next, count and saw. Replies and MasterAnswers collect what a bare UDP socket or TCP
 * connection receives outside any game copy. The said helper keeps asking for "state" so that a
 * copy's pending note gets written out.
 */
#include <atomic>
#include <chrono>
#include <thread>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "LossyRelay.h"
#include "MasterServerDouble.h"
#include "PeerProcess.h"
#include "PeersOnTheDouble.h"
#include "engine/core/steam/NoSteamApi.h"
#include "engine/network/network/AsioUdpAddress.h"
#include "engine/network/network/PingRequest.h"
#include "engine/network/network/TcpClient.h"
#include "engine/network/network/UdpPeer.h"
#include "engine/network/network/UpnpGateway.h"
#include "game/protocol/Greetings.h"
#include "game/protocol/JoinGameRequest.h"
#include "game/protocol/PlayerId.h"
#include "game/protocol/StageInfo.h"
#include "game/protocol/StageStateRequest.h"

using master_server::MasterServerDouble;
using session_processes::PeerProcess;

namespace
{

// Remembers every datagram that reaches a stranger's socket: label and packet id.
class Replies : public network::UdpPacketObserver
{
public:
    // Runs on the socket's receiving thread while the test thread reads through all(), so both
    // sides take the same mutex.
    void onPacket(boost::shared_ptr<network::UdpPacket> packet) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        seen.emplace_back(packet->label(), packet->id());
    }
    // Returns a copy taken under the lock, so the caller can iterate over it while more datagrams
    // keep arriving.
    std::vector<std::pair<int, int>> all()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return seen;
    }

private:
    std::mutex mutex;
    std::vector<std::pair<int, int>> seen;
};

// Records the master server's answers to a bare TCP connection.
class MasterAnswers : public network::TcpPacketObserver
{
public:
    // Filled on the TCP client's thread, so the test reads labels only after that thread has
    // stopped.
    void onPacket(boost::shared_ptr<network::TcpPacket> packet) override { labels.push_back(packet->label()); }
    std::vector<int> labels; // the TCP thread's alone until it is joined
};

class SessionProcesses : public session_processes::PeersOnTheDouble
{
protected:
    // A copy's own notes end a line only when it writes the next one: each
    // "state" asked for writes one.
    static bool said(PeerProcess& peer, const std::string& note)
    {
        // Asks up to 600 times, about 100 ms apart plus the wait in next, which gives roughly a
        // minute. Each answer to "state" is a new line, and that new line ends the line holding
        // the note before it.
        for (int asked = 0; asked < 600 && peer.count(note) == 0; ++asked)
        {
            peer.send("state");
            peer.next("state");
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return peer.count(note) > 0;
    }
};

} // namespace

TEST_F(SessionProcesses, AHostIsListedJoinedTalkedToAndLeft)
{
    auto host = start("Anna");
    auto joiner = start("Boris");
    host->send("host Night");
    EXPECT_EQ(host->next("heard master 401"), "heard master 401 hostinfo -1");
    host->send("state");
    EXPECT_EQ(host->next("state"), "state 0 host");

    joiner->send("list");
    EXPECT_EQ(joiner->next("heard master 409"), "heard master 409 1/Night/1/open");
    joiner->send("join 1");
    EXPECT_EQ(joiner->next("heard master 405"), "heard master 405 joininfo 1 -1");
    EXPECT_FALSE(joiner->next("heard peer 406 from host").empty());
    EXPECT_FALSE(host->next("heard peer 0 from 1").empty()) << "the joiner's greeting";

    joiner->send("chat #ff0000Boris: #cccccchello");
    EXPECT_FALSE(host->next("heard peer 4 from 1").empty());
    host->send("chat #0088ffAnna: #cccccchi");
    EXPECT_FALSE(joiner->next("heard peer 4 from host").empty());

    joiner->send("leave");
    EXPECT_EQ(host->next("heard master 411"), "heard master 411 removed 1");
    joiner->send("state");
    EXPECT_EQ(joiner->next("state"), "state -1 client");
    // After the leave, the double still holds the one session, and only its host is seated in it.
    ASSERT_EQ(server.state().gameSessions.size(), 1u);
    EXPECT_EQ(server.state().gameSessions[0].players.size(), 1u);
}

TEST_F(SessionProcesses, AJoinIsRefusedForAnUnknownSessionAWrongPasswordOrAFullOne)
{
    auto host = start("Anna");
    auto joiner = start("Boris");
    host->send("host Locked secret");
    ASSERT_FALSE(host->next("heard master 401").empty());
    joiner->send("list");
    EXPECT_EQ(joiner->next("heard master 409"), "heard master 409 1/Locked/1/locked");
    joiner->send("join 9 secret");
    EXPECT_EQ(joiner->next("heard master 404"), "heard master 404 joinerror 0");
    joiner->send("join 1 guess");
    EXPECT_EQ(joiner->next("heard master 404"), "heard master 404 joinerror 1");
    joiner->send("state");
    EXPECT_EQ(joiner->next("state"), "state -1 client");

    // Four more players fill the five seats; they need no game of their own.
    std::vector<boost::shared_ptr<network::TcpClient>> seats;
    std::vector<boost::shared_ptr<MasterAnswers>> answers;
    // The host fills one seat. After seat i joins, the double must count i + 2 players: 2 after
    // the first seat and 5 after the fourth. Boris's refused attempts add nobody, so the session
    // is full before his last request.
    for (int i = 0; i < 4; ++i)
    {
        seats.push_back(boost::make_shared<network::TcpClient>());
        answers.push_back(boost::make_shared<MasterAnswers>());
        seats.back()->addObserver(answers.back());
        seats.back()->connect("127.0.0.1", server.port());
        answers.back()->send(boost::make_shared<tolvek_network::JoinGameRequest>(1, "secret"));
        ASSERT_TRUE(server.waitFor([i](const MasterServerDouble::State& state) {
            return !state.gameSessions.empty() && state.gameSessions[0].players.size() == std::size_t(i + 2);
        }));
    }
    joiner->send("join 1 secret");
    EXPECT_EQ(joiner->next("heard master 404"), "heard master 404 joinerror 2");
}

TEST_F(SessionProcesses, WhenTheHostGoesTheLowestPlayerHostsAndTheOthersJoinHim)
{
    auto host = start("Anna");
    auto first = start("Boris");
    auto second = start("Clara");
    gather(*host, {first.get(), second.get()});

    // Its connection closes without a word.
    EXPECT_EQ(host->quit(), 0);
    // Both remaining copies first hear that player 0 was removed. Then the first joiner is made
    // host, and the second is told to join under its old player id.
    EXPECT_EQ(first->next("heard master 411"), "heard master 411 removed 0");
    EXPECT_EQ(first->next("heard master 401"), "heard master 401 hostinfo 0");
    first->send("state");
    EXPECT_EQ(first->next("state"), "state 1 host");
    EXPECT_EQ(second->next("heard master 411"), "heard master 411 removed 0");
    EXPECT_EQ(second->next("heard master 405"), "heard master 405 joininfo 2 0");
    EXPECT_FALSE(second->next("heard peer 406 from host").empty()) << "admitted by the new host";
    // The greeting may come before or after the answer to "state".
    EXPECT_TRUE(first->saw("heard peer 0 from 2"));
    second->send("chat #00ff00Clara: #cccccchi");
    EXPECT_FALSE(first->next("heard peer 4 from 2").empty());
}

// The path between a joiner and its host opens only after both punches have
// given up, as when one copy stalls under load: the late requests still
// introduce them, and the joiner is let into the lobby the master let it join.
TEST_F(SessionProcesses, AJoinerWhosePathOpensOnlyAfterThePunchesGaveUpIsLetIn)
{
    auto host = start("Anna");
    auto joiner = start("Boris");
    // hold() keeps every datagram in the relay until release(), so neither punch-through can
    // succeed before then.
    session_processes::LossyRelay relay(host->udpPort(), joiner->udpPort(), {}, 1);
    relay.hold();
    // Users 1 and 2 in the order they came.
    server.announceAt(1, 2, "127.0.0.1", relay.portForFirst());
    server.announceAt(2, 1, "127.0.0.1", relay.portForSecond());
    host->send("host Night");
    ASSERT_FALSE(host->next("heard master 401").empty());
    joiner->send("join 1");
    ASSERT_FALSE(joiner->next("heard master 405").empty());
    // The path opens only after both copies have written their failure notes. This shows that the
    // requests sent later are what connect them.
    ASSERT_TRUE(said(*host, "Failed to connect to player 2"));
    ASSERT_TRUE(said(*joiner, "Failed to connect to player 1"));

    relay.release();
    ASSERT_FALSE(joiner->next("heard peer 406 from host", 60).empty()) << "the host never let the joiner in";
    EXPECT_FALSE(host->next("heard peer 0 from 1").empty()) << "the joiner's greeting";
}

TEST_F(SessionProcesses, AStrangerReachesNoObserverAndGetsNoReliableReply)
{
    auto host = start("Anna");
    auto joiner = start("Boris");
    auto outside = start("Clara");
    gather(*host, {joiner.get()});

    // A UdpPeer that no master introduced, with no Steam behind it, sends packets directly to the
    // game copies' UDP ports.
    auto steamApi = boost::make_shared<steam::NoSteamApi>();
    network::UdpPeer stranger(network::UpnpGateway::fromEnvironment(), steamApi);
    auto replies = boost::make_shared<Replies>();
    stranger.addObserver(replies);
    stranger.start(0);
    auto connection = stranger.getConnection();
    // Each of the three targets gets five reliable packets and a final unreliable ping. If the
    // ping is answered, the target has processed the packets sent before it.
    for (PeerProcess* target : {host.get(), joiner.get(), outside.get()})
    {
        auto to = boost::make_shared<network::AsioUdpAddress>("127.0.0.1", target->udpPort());
        connection->send(boost::make_shared<tolvek_network::PlayerId>(1), to, true);
        connection->send(boost::make_shared<tolvek::Greetings>("Mallory", 1), to, true);
        connection->send(boost::make_shared<tolvek::StageInfo>("Old_Asylum", 5), to, true);
        connection->send(boost::make_shared<tolvek::StageStateRequest>(), to, true);
        connection->send(boost::make_shared<network::PingRequest>(1), to, true);
        // The last one answered means the peer has taken everything before it.
        connection->send(boost::make_shared<network::PingRequest>(99), to, false);
    }
    // Counts only pongs (label -6). Each target answers its two pings, so 3 × 2 = 6. The loop
    // waits up to 500 × 10 ms, or 5 s, for them.
    auto answeredAll = [&] {
        int pongs = 0;
        for (const auto& reply : replies->all())
            pongs += reply.first == -6 ? 1 : 0;
        return pongs == 6;
    };
    for (int i = 0; i < 500 && !answeredAll(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(answeredAll());
    // Any answer that did reach the stranger must carry the unreliable id. A reply marked reliable
    // would mean the copy accepted the stranger as a peer.
    for (const auto& reply : replies->all())
        EXPECT_EQ(reply.second, network::Packet::UNRELIABLE_ID) << "label " << reply.first;

    for (PeerProcess* target : {host.get(), joiner.get(), outside.get()})
    {
        // The "heard peer" count taken before the sync must not change, so none of the stranger's
        // packets reached an observer.
        const int heardBefore = target->count("heard peer");
        target->send("sync");
        const std::string synced = target->next("synced ");
        ASSERT_FALSE(synced.empty());
        // In the session the stranger's player id is held, in case the
        // master introduces it, and counts only once let go.
        EXPECT_GE(std::stoi(synced.substr(7)), 3) << target->name() << " counted the drops";
        EXPECT_EQ(target->count("heard peer"), heardBefore) << target->name();
    }
}

TEST_F(SessionProcesses, PingsFromTheHostAndItsPeersAreAnsweredTillAcknowledged)
{
    auto host = start("Anna");
    auto joiner = start("Boris");
    gather(*host, {joiner.get()});

    // The ping goes straight to the other copy's UDP port with an id of its own choosing. The pong
    // echoes that id and is reported as reliable.
    host->send("ping " + std::to_string(joiner->udpPort()) + " 5");
    EXPECT_EQ(host->next("heard peer -6"), "heard peer -6 from 1 pong 5 reliable");
    joiner->send("ping " + std::to_string(host->udpPort()) + " 6");
    EXPECT_EQ(joiner->next("heard peer -6"), "heard peer -6 from host pong 6 reliable");

    // Acknowledged: nothing is left to resend on either side.
    for (PeerProcess* peer : {host.get(), joiner.get()})
    {
        // Acknowledgements can arrive after the pong, so "pending" is asked up to 100 times until
        // nothing is left to resend.
        std::string pending;
        for (int i = 0; i < 100 && pending != "pending 0"; ++i)
        {
            peer->send("pending");
            pending = peer->next("pending");
        }
        EXPECT_EQ(pending, "pending 0") << peer->name();
    }
}

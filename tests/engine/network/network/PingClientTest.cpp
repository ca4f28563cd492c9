/*
 * Checks how a ping client answers. Over UDP, an unknown sender gets one unreliable answer. A
 * sender that passes the known-address test gets a reliable answer, resent until acknowledged.
 * Over TCP the answer goes back on the stream. The UDP tests hand a started loopback connection's
 * received packets to the client and ask from a raw socket; the TCP tests use a connection that
 * records instead of writing. The last test covers the observer base: its change hook, sends
 * without a connection, and the connection id.
 */
#include <gtest/gtest.h>

#include "UdpLoopback.h"
#include "engine/network/network/KeepAliveAck.h"
#include "engine/network/network/PingClient.h"
#include "engine/network/network/PingResponse.h"

using namespace loopback;

namespace
{

// Keeps what would go down the master server's stream.
class RecordingTcpConnection : public network::TcpConnection
{
public:
    // The socket is never opened, and sendPacket is overridden below, so nothing is ever written
    // to it.
    RecordingTcpConnection()
        : network::TcpConnection(boost::make_shared<boost::asio::ip::tcp::socket>(io))
    {
    }
    void sendPacket(boost::shared_ptr<network::TcpPacket> packet) override { sent.push_back(packet); }
    std::vector<boost::shared_ptr<network::TcpPacket>> sent;

private:
    static boost::asio::io_context io; // never run: nothing reaches a socket
};

boost::asio::io_context RecordingTcpConnection::io;

boost::shared_ptr<network::TcpPacket> tcpPacket(const std::string& text)
{
    auto packet = boost::make_shared<network::TcpPacket>();
    // Wraps the text in the stream framing and expects it to parse, so a malformed fixture fails
    // the calling test.
    EXPECT_TRUE(packet->fromString(std::string(network::TcpPacket::BEGIN) + text + network::TcpPacket::END));
    return packet;
}

int responseValue(const network::Packet& packet)
{
    auto response = boost::make_shared<network::PingResponse>();
    // -999 marks a packet that is not a readable ping response, a value none of these tests use.
    return packet.label() == network::PingResponse::LABEL && packet.buildInto(response) ? response->value : -999;
}

// A ping client answering on a started connection.
class PingClientTest : public ::testing::Test
{
protected:
    PingClientTest() : peer(ioThread.io), client(boost::make_shared<network::PingClient>())
    {
        client->UdpPacketObserver::setConnection(peer.connection);
        // A local copy is captured by value, because naming the member in the capture would
        // capture only this.
        auto answering = client;
        peer.connection->connectPacketReceived(
            [answering](boost::shared_ptr<network::UdpPacket> packet) { answering->onPacket(packet); });
    }
    // The client holds the connection, and the connection's handler holds the client. Clearing the
    // client's side breaks that loop so both can be released.
    ~PingClientTest() override { client->UdpPacketObserver::setConnection(nullptr); }

    IoThread ioThread;
    Peer peer;
    boost::shared_ptr<network::PingClient> client;
};

} // namespace

TEST_F(PingClientTest, AnUnknownSenderGetsOnePlainAnswer)
{
    RawPeer asker;
    asker.sendTo(peer.address()->getEndpoint(), pingText(12, -1));
    // pingText(12, -1) carries id 12, so the connection first acknowledges it with label -3 and
    // that id; the client's answer follows.
    EXPECT_EQ(asker.receive(), "-3 12 ");
    network::AsioUdpPacket answer(boost::make_shared<network::AsioUdpAddress>());
    ASSERT_TRUE(answer.fromString(asker.receive()));
    EXPECT_EQ(answer.id(), -1);
    // The answer echoes the request's value, here -1.
    EXPECT_EQ(responseValue(answer), -1);
    EXPECT_EQ(asker.receive(), "") << "never resent";
}

TEST_F(PingClientTest, AKnownSenderGetsAReliableAnswerThatIsResentUntilAcknowledged)
{
    RawPeer asker;
    client->setKnownAddressTest([&asker](boost::shared_ptr<network::UdpAddress> address) {
        return address->equals(boost::make_shared<network::AsioUdpAddress>(asker.endpoint()));
    });
    // This request has id -1, so no acknowledgement precedes the answer.
    asker.sendTo(peer.address()->getEndpoint(), pingText(-1, 3));
    network::AsioUdpPacket answer(boost::make_shared<network::AsioUdpAddress>());
    ASSERT_TRUE(answer.fromString(asker.receive()));
    EXPECT_NE(answer.id(), -1);
    EXPECT_EQ(responseValue(answer), 3);
    EXPECT_EQ(asker.receive(), answer.toString()) << "resent while unacknowledged";
    // Acknowledging the answer's id is what removes it from the pending list; the loop waits up to
    // a second for that.
    asker.sendTo(peer.address()->getEndpoint(), "-3 " + std::to_string(answer.id()) + " ");
    for (int i = 0; i < 100 && peer.connection->pendingCount() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(peer.connection->pendingCount(), 0u);
}

TEST_F(PingClientTest, OnlyReadablePingRequestsAreAnswered)
{
    RawPeer asker;
    const Endpoint to = peer.address()->getEndpoint();
    asker.sendTo(to, pingText(-1, 1, network::PingResponse::LABEL));
    asker.sendTo(to, pingText(-1, 1, network::KeepAliveAck::LABEL));
    asker.sendTo(to, "-5 -1 not deflated");
    // All three reached the peer's inbox, so the empty receive means none was answered. Each has
    // id -1, so none is acknowledged either.
    ASSERT_EQ(peer.inbox->waitFor(3), 3u);
    EXPECT_EQ(asker.receive(), "");
}

TEST(PingClientTcp, ARequestOverTcpIsAnsweredOverTcp)
{
    network::PingClient client;
    auto connection = boost::make_shared<RecordingTcpConnection>();
    auto request = tcpPacket(pingText(-1, 3));
    client.onPacket(request); // no connection yet: nothing, and no failure
    client.TcpPacketObserver::setConnection(connection);
    client.onPacket(request);
    // A response is not answered: only the one request produced a send.
    client.onPacket(tcpPacket(pingText(-1, 3, network::PingResponse::LABEL)));
    ASSERT_EQ(connection->sent.size(), 1u);
    EXPECT_EQ(responseValue(*connection->sent[0]), 3);
    // Over TCP the answer carries no reliable id.
    EXPECT_EQ(connection->sent[0]->id(), -1);
}

TEST(PacketObservers, TheHookRunsOnEveryConnectionChangeAndSendsNeedAConnection)
{
    struct Counting : network::UdpPacketObserver
    {
        void onPacket(boost::shared_ptr<network::UdpPacket>) override {}
        void onConnectionChanged() override { ++changes; }
        int changes = 0;
    } observer;
    EXPECT_FALSE(observer.getConnection());
    // With no connection the send is a no-op rather than a failure.
    observer.send(boost::make_shared<network::PingRequest>(1), boost::make_shared<network::AsioUdpAddress>(), true);
    boost::asio::io_context io;
    {
        auto connection = boost::make_shared<network::UdpConnection>(openSocket(io),
                                                                     boost::make_shared<steam::NoSteamApi>());
        observer.setConnection(connection);
        EXPECT_EQ(observer.getConnection(), connection);
        observer.setConnection(nullptr);
    }
    // One change for setting the connection and one for clearing it.
    EXPECT_EQ(observer.changes, 2);
    EXPECT_FALSE(observer.getConnection());

    network::PingClient client;
    EXPECT_FALSE(client.TcpPacketObserver::getConnection());
    auto tcp = boost::make_shared<RecordingTcpConnection>();
    client.TcpPacketObserver::setConnection(tcp);
    // connectionId reads the TCP connection's id at the time of the call, so the later setId shows
    // through.
    EXPECT_EQ(client.connectionId(), -1);
    tcp->setId(7);
    EXPECT_EQ(client.connectionId(), 7);
}

/*
 * Tests game_network::ConnectionClient's answer to a server greeting, with its TCP side a
 * RecordingConnection and its UDP side a loopback peer standing for the game's socket, while
 * another peer plays the master server. A greeting over TCP must set the connection's id and send
 * a SteamUdpAddress back over TCP. It must also send the master a reliable AsioUdpHandshake
 * carrying that id and the game socket's address. Anything that is not a greeting over TCP must
 * change nothing.
 */
#include <vector>

#include <boost/asio.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "../network/UdpLoopback.h"
#include "NetworkCopy.h"
#include "engine/network/game_network/AsioUdpHandshake.h"
#include "engine/network/game_network/ConnectionClient.h"
#include "engine/network/game_network/ServerGreetings.h"

using namespace loopback;

namespace
{

// Keeps what would go down the stream.
class RecordingConnection : public network::TcpConnection
{
public:
    explicit RecordingConnection(boost::asio::io_context& io)
        : TcpConnection(boost::make_shared<boost::asio::ip::tcp::socket>(io))
    {
    }
    // The send is overridden, so nothing reaches the socket; packets are kept in sending order for
    // inspection.
    void sendPacket(boost::shared_ptr<network::TcpPacket> packet) override { sent.push_back(packet); }
    std::vector<boost::shared_ptr<network::TcpPacket>> sent;
};

boost::shared_ptr<network::TcpPacket> greeting(int id)
{
    auto packet = boost::make_shared<network::TcpPacket>();
    packet->build(boost::make_shared<game_network::ServerGreetings>("hello", id));
    return packet;
}

// Parses the packet as a SteamUdpAddress, failing the test if that does not work, and returns its
// 64-bit id.
std::uint64_t steamIdIn(const network::Packet& packet)
{
    auto address = boost::make_shared<network::SteamUdpAddress>();
    EXPECT_TRUE(packet.buildInto(address));
    return address->getSteamId().toUint64();
}

// A client whose TCP side records and whose master server is a loopback peer.
class ConnectionClientTest : public ::testing::Test
{
protected:
    // The copies are aimed at the master peer's port before the client is made. Each connection is
    // set through its observer base by name, since the client is both a TCP and a UDP observer and
    // a plain setConnection would be ambiguous.
    void SetUp() override
    {
        copies::aimAtMasterServer(master.address()->getEndpoint().port());
        client = boost::make_shared<game_network::ConnectionClient>(
            master.address(), boost::make_shared<steam::SteamSystem>(boost::make_shared<steam::NoSteamApi>()));
        client->network::TcpPacketObserver::setConnection(tcp);
        client->network::UdpPacketObserver::setConnection(game.connection);
    }

    // The handshakes the master received, as their ids.
    std::vector<int> handshakeIds()
    {
        std::vector<int> ids;
        // Packets with another label, or ones that do not parse as a handshake, are skipped, so
        // only handshake ids count, in arrival order.
        for (const auto& packet : master.inbox->snapshot())
        {
            auto handshake = boost::make_shared<game_network::AsioUdpHandshake>();
            if (packet->label() == game_network::AsioUdpHandshake::LABEL && packet->buildInto(handshake))
                ids.push_back(handshake->id);
        }
        return ids;
    }

    IoThread ioThread;
    Peer master{ioThread.io};
    Peer game{ioThread.io};
    // unused only gives the recording connection's socket an io_context; it is never run.
    boost::asio::io_context unused;
    boost::shared_ptr<RecordingConnection> tcp = boost::make_shared<RecordingConnection>(unused);
    boost::shared_ptr<game_network::ConnectionClient> client;
};

} // namespace

TEST_F(ConnectionClientTest, AGreetingKeepsItsIdAndSendsTheSteamAddressAndAReliableHandshake)
{
    client->onPacket(greeting(7));
    EXPECT_EQ(tcp->getId(), 7);
    ASSERT_EQ(tcp->sent.size(), 1u);
    EXPECT_EQ(tcp->sent[0]->label(), network::SteamUdpAddress::LABEL);
    EXPECT_EQ(steamIdIn(*tcp->sent[0]), 0u) << "no Steam user: an all-zero id";

    ASSERT_EQ(master.inbox->waitFor(1), 1u);
    const auto packet = master.inbox->snapshot()[0];
    EXPECT_GE(packet->id(), 0) << "reliable";
    auto handshake = boost::make_shared<game_network::AsioUdpHandshake>();
    ASSERT_TRUE(packet->buildInto(handshake));
    EXPECT_EQ(handshake->id, 7);
    ASSERT_TRUE(handshake->address);
    EXPECT_EQ(handshake->address->getEndpoint().address().to_string(), "127.0.0.1");
    EXPECT_EQ(handshake->address->getEndpoint().port(), game.address()->getEndpoint().port())
        << "the game's UDP socket";
}

// Each greeting is answered with its own address and handshake, and the id follows the latest one:
// 7 then 9 leaves 9.
TEST_F(ConnectionClientTest, EveryGreetingIsAnsweredAndTheLastIdStays)
{
    client->onPacket(greeting(7));
    client->onPacket(greeting(9));
    EXPECT_EQ(tcp->getId(), 9);
    EXPECT_EQ(tcp->sent.size(), 2u);
    master.inbox->waitFor(2);
    EXPECT_EQ(handshakeIds(), (std::vector<int>{7, 9}));
}

// None of these may set the id (still -1) or send anything: a payload that does not parse, a
// greeting's payload under another label, and a greeting that arrives over UDP. waitFor(1, 100)
// returning 0 shows the master received nothing in that wait.
TEST_F(ConnectionClientTest, WhatIsNoGreetingChangesNothing)
{
    auto unreadable = boost::make_shared<network::TcpPacket>();
    ASSERT_TRUE(unreadable->fromString("<b>500 -1 not a payload<e>"));
    client->onPacket(unreadable);
    auto other = greeting(3);
    auto otherLabel = boost::make_shared<network::TcpPacket>();
    ASSERT_TRUE(otherLabel->fromString("<b>503 -1 " + other->payload() + "<e>"));
    client->onPacket(otherLabel);
    auto overUdp = boost::make_shared<network::AsioUdpPacket>(master.address());
    overUdp->build(boost::make_shared<game_network::ServerGreetings>("hello", 4));
    client->onPacket(boost::shared_ptr<network::UdpPacket>(overUdp));

    EXPECT_EQ(tcp->getId(), -1);
    EXPECT_TRUE(tcp->sent.empty());
    EXPECT_EQ(master.inbox->waitFor(1, 100), 0u);
}

/*
 * Drives the Asio UDP connection over the loopback interface. Peer objects from UdpLoopback hold a
 * real connection and the inbox that collects what it delivers. RawPeer objects send and read
 * plain datagram text so the tests control every byte. A datagram is text starting with its label
 * and id: reliable pings start "-5 <id> " and are answered with "-3 <id> ". An id of -1 marks a
 * packet as unreliable. The tests cover acknowledgement, resending, the repeat filter, dropping
 * unreadable input, per-destination ids and local address discovery.
 */
#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/network/network/AsioUdpAckPacket.h"
#include "engine/network/network/AsioUdpReliablePacket.h"
#include "engine/network/network/PingResponse.h"
#include "engine/network/network/SteamUdpAddress.h"
#include "UdpLoopback.h"

using namespace loopback;
using network::AsioUdpPacket;

namespace
{

class AsioUdpTransportTest : public ::testing::Test
{
protected:
    // ioThread is declared before io so it is built first; the reference below binds to its
    // io_context and would dangle if the two were reordered.
    IoThread ioThread;
    boost::asio::io_context& io = ioThread.io;
};

boost::shared_ptr<network::PingRequest> ping(int value)
{
    return boost::make_shared<network::PingRequest>(value);
}

void waitUntilNothingPending(network::UdpConnection& connection)
{
    // Polls every 10 ms for up to 300 rounds, about three seconds, and returns early once every
    // reliable send has been acknowledged.
    for (int i = 0; i < 300 && connection.pendingCount() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

} // namespace

TEST_F(AsioUdpTransportTest, ReliableAndUnreliablePacketsArriveWithTheirSender)
{
    Peer a(io), b(io);
    a.connection->send(ping(7), b.address(), true);
    a.connection->send(ping(8), b.address(), false);
    // Delivery order between the two sends is not fixed, so the values are collected and sorted
    // before they are compared.
    ASSERT_EQ(b.inbox->waitFor(2), 2u);
    std::vector<int> values;
    for (auto& packet : b.inbox->snapshot())
    {
        values.push_back(pingValue(*packet));
        EXPECT_TRUE(packet->address()->equals(a.address()));
    }
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<int>{7, 8}));
    waitUntilNothingPending(*a.connection);
    // The reliable packet stays pending until b's acknowledgement arrives; a count of zero shows
    // the acknowledgement matched it.
    EXPECT_EQ(a.connection->pendingCount(), 0u) << "the acknowledgement cancelled the resends";
    // Gives any resend that was already sent time to arrive, so the size check below sees whether
    // the repeat filter kept it out.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(b.inbox->size(), 2u) << "no resend was delivered again";
}

TEST_F(AsioUdpTransportTest, EveryArrivalIsAcknowledgedButOnlyTheFirstDelivered)
{
    Peer receiver(io);
    RawPeer sender;
    const Endpoint to = receiver.address()->getEndpoint();
    for (int i = 0; i < 3; ++i)
        sender.sendTo(to, pingText(77, 5));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sender.receive(), "-3 77 ");
    // Waits up to 200 for a second delivery that must not come; the size check then proves only
    // the first copy got through.
    receiver.inbox->waitFor(2, 200);
    EXPECT_EQ(receiver.inbox->size(), 1u);

    // Unreliable packets are neither acknowledged nor filtered.
    sender.sendTo(to, pingText(-1, 5));
    sender.sendTo(to, pingText(-1, 5));
    EXPECT_EQ(receiver.inbox->waitFor(3), 3u);
    // An empty receive means no acknowledgement was sent for the unreliable packets.
    EXPECT_EQ(sender.receive(), "");
}

TEST_F(AsioUdpTransportTest, TheRepeatWindowHoldsTheLast128ReliablePackets)
{
    Peer receiver(io);
    RawPeer sender;
    const Endpoint to = receiver.address()->getEndpoint();
    // Ids 0 to 128 make 129 reliable packets. Each is acknowledged before the next is sent, so
    // they arrive in this order.
    for (int id = 0; id <= 128; ++id)
    {
        sender.sendTo(to, pingText(id, id));
        // Each acknowledgement echoes its id, for example "-3 42 " for id 42.
        ASSERT_EQ(sender.receive(), "-3 " + std::to_string(id) + " ");
    }
    ASSERT_EQ(receiver.inbox->waitFor(129), 129u);
    // The window now holds ids 1 to 128, so 128 is a repeat and is dropped.
    sender.sendTo(to, pingText(128, 0)); // still in the window
    // Id 0 came 129 packets ago, one more than the window holds, so it is no longer remembered and
    // is delivered again as the 130th packet.
    sender.sendTo(to, pingText(0, 0));   // slid out: taken again
    ASSERT_EQ(receiver.inbox->waitFor(130), 130u);
    // Leaves time for the dropped repeat of 128 to show up if the filter let it through.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(receiver.inbox->size(), 130u);
    EXPECT_EQ(receiver.inbox->snapshot().back()->id(), 0);
}

TEST_F(AsioUdpTransportTest, ARepeatIsTheSameIdLabelAndSender)
{
    Peer receiver(io);
    RawPeer first, second;
    const Endpoint to = receiver.address()->getEndpoint();
    first.sendTo(to, pingText(9, 1));
    // A RawPeer on a different port sends the same id and label, and is treated as a new packet.
    second.sendTo(to, pingText(9, 1));                              // another port
    // Same sender and id under another label is also new, so a repeat needs all three to match.
    first.sendTo(to, pingText(9, 1, network::PingResponse::LABEL)); // another label
    EXPECT_EQ(receiver.inbox->waitFor(3), 3u);
}

TEST_F(AsioUdpTransportTest, UnreadableAndOversizedDatagramsAreDroppedAndReceptionGoesOn)
{
    Peer receiver(io);
    RawPeer sender;
    const Endpoint to = receiver.address()->getEndpoint();
    sender.sendTo(to, "not a packet");
    sender.sendTo(to, "12 x ");
    // A readable ping followed by RECEIVE_BUFFER_SIZE padding bytes is larger than the receive
    // buffer, and the whole datagram is dropped.
    sender.sendTo(to, pingText(-1, 1) + std::string(network::AsioUdpConnectionHandler::RECEIVE_BUFFER_SIZE, 'x'));
    sender.sendTo(to, pingText(-1, 2));
    ASSERT_EQ(receiver.inbox->waitFor(1), 1u);
    // Only the last datagram, value 2, gets through, which shows reception continued after each
    // bad one.
    EXPECT_EQ(pingValue(*receiver.inbox->snapshot()[0]), 2);
    EXPECT_EQ(sender.receive(), "") << "nothing unreadable is acknowledged";
}

TEST_F(AsioUdpTransportTest, AnAcknowledgementCancelsOnlyAPacketSentToItsSender)
{
    RawPeer destination, stranger;
    Peer sender(io);
    // A reliable send to a RawPeer, which never acknowledges it on its own, so the packet stays
    // pending and keeps being resent.
    sender.connection->send(ping(3), boost::make_shared<network::AsioUdpAddress>(destination.endpoint()), true);
    const std::string text = destination.receive();
    ASSERT_FALSE(text.empty());
    // The datagram starts "-5 <id> ": the id begins at offset 3, after "-5 ", and runs to the next
    // space.
    const std::string id = text.substr(3, text.find(' ', 3) - 3);
    const Endpoint to = sender.address()->getEndpoint();

    // An acknowledgement with the right id but from the wrong endpoint must not cancel the pending
    // packet.
    stranger.sendTo(to, "-3 " + id + " ");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(sender.connection->pendingCount(), 1u);
    // The destination keeps getting reliable "-5 " resends while the packet is still pending.
    EXPECT_EQ(destination.receive().substr(0, 3), "-5 ") << "still resent";

    // The same acknowledgement from the real destination matches both id and sender, so it cancels
    // the resends.
    destination.sendTo(to, "-3 " + id + " ");
    waitUntilNothingPending(*sender.connection);
    EXPECT_EQ(sender.connection->pendingCount(), 0u);
    // Acknowledgements are used up by the connection and never reach the inbox.
    EXPECT_TRUE(sender.inbox->snapshot().empty()) << "acknowledgements are never delivered";
}

TEST_F(AsioUdpTransportTest, ClearingForgetsPendingPacketsAndNothingIsResent)
{
    RawPeer destination;
    Peer sender(io);
    sender.connection->send(ping(3), boost::make_shared<network::AsioUdpAddress>(destination.endpoint()), true);
    ASSERT_FALSE(destination.receive().empty());
    // Drops every pending reliable packet at once, without waiting for acknowledgements.
    sender.connection->clearPendingPackets();
    EXPECT_EQ(sender.connection->pendingCount(), 0u);
    // Drains resends that were already in flight when clearing happened; the loop ends at the
    // first empty read.
    while (!destination.receive().empty())
    {
    } // a resend already on its way
    // One more empty read confirms that resending stopped for good after clearing.
    EXPECT_EQ(destination.receive(), "");
}

TEST_F(AsioUdpTransportTest, InvalidOrEmptyAddressesSendNothing)
{
    Peer sender(io);
    // A null address, a default Asio address and a default Steam address are all refused, so no
    // reliable packet becomes pending.
    sender.connection->send(ping(1), boost::shared_ptr<network::UdpAddress>(), true);
    sender.connection->send(ping(1), boost::make_shared<network::AsioUdpAddress>(), true);
    sender.connection->send(ping(1), boost::make_shared<network::SteamUdpAddress>(), true);
    EXPECT_EQ(sender.connection->pendingCount(), 0u);
}

TEST_F(AsioUdpTransportTest, SendToAllReachesEveryValidAddressOnce)
{
    Peer sender(io), first(io), second(io);
    utils::PointerMap<int, network::UdpAddress> peers;
    peers[0] = first.address();
    peers[1] = second.address();
    // A null entry and an invalid entry sit in the map next to two real peers and are skipped.
    peers[2] = boost::shared_ptr<network::UdpAddress>();
    peers[3] = boost::make_shared<network::AsioUdpAddress>();
    sender.connection->sendToAll(ping(4), peers, true);
    EXPECT_EQ(first.inbox->waitFor(1), 1u);
    EXPECT_EQ(second.inbox->waitFor(1), 1u);
    // A null packet makes sendToAll throw std::runtime_error even though the map holds valid
    // peers.
    EXPECT_THROW(sender.connection->sendToAll(boost::shared_ptr<network::PingRequest>(), peers, true),
                 std::runtime_error);
}

TEST_F(AsioUdpTransportTest, TheLocalAddressCarriesTheSocketsPort)
{
    // The route is probed toward the master server: named by address, so
    // that no resolver is asked.
    ::setenv("OMBRIX_MASTER_HOST", "127.0.0.1", 1);
    Peer peer(io);
    auto local = peer.connection->localAddress();
    // The local address pairs the socket's bound port with the IP of the interface used to reach
    // that host, here loopback.
    EXPECT_EQ(local->getEndpoint().port(), peer.address()->getEndpoint().port());
    EXPECT_EQ(local->getEndpoint().address().to_string(), "127.0.0.1");
    EXPECT_TRUE(local->isValid());
}

TEST(AsioUdpPackets, ReliableIdsFollowEachOtherAndWrapAfter512)
{
    auto address = boost::make_shared<network::AsioUdpAddress>();
    network::AsioUdpReliablePacket first(address, 30.0f);
    network::AsioUdpReliablePacket second(address, 30.0f);
    // The first id is not fixed, because earlier packets to the same address may already have
    // moved the count; only its range and its successors are checked.
    EXPECT_GE(first.id(), 0);
    EXPECT_LE(first.id(), network::AsioUdpReliablePacket::HIGHEST_ID);
    EXPECT_EQ(second.id(), network::AsioUdpReliablePacket::followingId(first.id()));
    // Another destination has its own count, which the first one's sends do not move.
    auto elsewhere = boost::make_shared<network::AsioUdpAddress>("127.0.0.1", 40999);
    network::AsioUdpReliablePacket other(elsewhere, 30.0f);
    network::AsioUdpReliablePacket third(address, 30.0f);
    network::AsioUdpReliablePacket otherAgain(elsewhere, 30.0f);
    EXPECT_EQ(third.id(), network::AsioUdpReliablePacket::followingId(second.id()));
    EXPECT_EQ(otherAgain.id(), network::AsioUdpReliablePacket::followingId(other.id()));
    // 512 wraps back to 0, and ids otherwise go up by one, as 0 to 1 shows.
    EXPECT_EQ(network::AsioUdpReliablePacket::followingId(512), 0);
    EXPECT_EQ(network::AsioUdpReliablePacket::followingId(0), 1);

    // An acknowledgement is built from the reliable packet it answers and takes that packet's id.
    auto ack = boost::make_shared<network::AsioUdpAckPacket>(boost::make_shared<network::AsioUdpReliablePacket>(first));
    EXPECT_EQ(ack->toString(), "-3 " + std::to_string(first.id()) + " ");
    EXPECT_TRUE(ack->isAck());
}

TEST_F(AsioUdpTransportTest, BouncedSendsNeverStopReception)
{
    Peer peer(io);
    Endpoint closed;
    {
        // The RawPeer is destroyed at the end of this block, so its port is closed before anything
        // is sent to it.
        RawPeer gone;
        closed = gone.endpoint();
    }
    peer.connection->send(ping(1), boost::make_shared<network::AsioUdpAddress>(closed), true);
    // Sends to a port nobody holds can come back as errors on the sending socket; the rest of the
    // test checks that reception carries on despite them.
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // a few resends bounce
    RawPeer sender;
    sender.sendTo(peer.address()->getEndpoint(), pingText(-1, 2));
    ASSERT_EQ(peer.inbox->waitFor(1), 1u);
    EXPECT_EQ(pingValue(*peer.inbox->snapshot()[0]), 2);
}

/*
 * Tests network::TcpConnection over a real loopback TCP pair. The fixture connects a socket
 * through a temporary acceptor, wraps the client end in the connection, and keeps the accepted end
 * as a plain socket. Tests use that socket to write raw frames and to read whatever the connection
 * sends. Slots on the received and closed signals record labels under a mutex and count closes
 * atomically. The io_context runs on one background thread kept alive by a work guard, so each
 * test calls start() itself and then polls with waitFor.
 */
#include <chrono>
#include <future>
#include <thread>

#include <boost/asio.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "engine/network/network/KeepAliveAck.h"
#include "engine/network/network/TcpConnection.h"

namespace asio = boost::asio;
using asio::ip::tcp;

namespace
{

// A connected pair on 127.0.0.1: our connection on one end, a plain socket on the other.
class TcpConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pair is built synchronously before io runs. connect completes against the listening
        // acceptor, accept takes that pending connection, and the acceptor is discarded once SetUp
        // returns.
        tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
        auto socket = boost::make_shared<tcp::socket>(io);
        socket->connect(acceptor.local_endpoint());
        acceptor.accept(server);
        connection = boost::make_shared<network::TcpConnection>(socket);
        connection->connectPacketReceived([this](boost::shared_ptr<network::TcpConnection>,
                                                 boost::shared_ptr<network::TcpPacket> packet) {
            // The slot runs on the io thread while the test thread reads labels through
            // received(), so both sides lock the same mutex.
            std::lock_guard<std::mutex> lock(mutex);
            labels.push_back(packet->label());
        });
        connection->connectClosed([this](boost::shared_ptr<network::TcpConnection>) { ++closes; });
        // Without the guard, io.run() could return at once, before start() queues any asynchronous
        // work.
        work.reset(new asio::executor_work_guard<asio::io_context::executor_type>(io.get_executor()));
        thread = std::thread([this] { io.run(); });
    }

    void TearDown() override
    {
        // Drops the test's reference first, then the guard so run() may finish its pending work;
        // stop() ends it regardless, and join waits for the thread.
        connection.reset();
        work.reset();
        io.stop();
        thread.join();
    }

    template <class Condition>
    bool waitFor(Condition condition)
    {
        // Polls every 2 ms for up to 5 s; the last call decides, as in the client tests.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!condition() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return condition();
    }

    std::vector<int> received()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return labels;
    }

    std::string packetText(int label)
    {
        network::TcpPacket packet;
        packet.build(boost::make_shared<network::KeepAliveAck>());
        std::string text = packet.toString();
        // Keeps everything from the ack's first space on, such as " -1 payload<e>", and puts the
        // given label in front. packetText(500) gives "<b>500 -1 ...<e>" with the ack's payload
        // whatever the label is.
        return "<b>" + std::to_string(label) + text.substr(text.find(' '));
    }

    asio::io_context io;
    tcp::socket server{io};
    boost::shared_ptr<network::TcpConnection> connection;
    std::unique_ptr<asio::executor_work_guard<asio::io_context::executor_type>> work;
    std::thread thread;
    std::mutex mutex;
    std::vector<int> labels;
    std::atomic<int> closes{0};
};

} // namespace

TEST_F(TcpConnectionTest, PacketsArriveInOrderAndTheEndOfTheStreamClosesOnce)
{
    connection->start();
    const std::string stream = packetText(500) + packetText(501);
    // The first 7 bytes stop partway through the first frame. The 20 ms pause lets the connection
    // read that fragment on its own before the rest arrives.
    asio::write(server, asio::buffer(stream.substr(0, 7)));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    asio::write(server, asio::buffer(stream.substr(7)));
    ASSERT_TRUE(waitFor([&] { return received().size() == 2; }));
    EXPECT_EQ(received(), (std::vector<int>{500, 501}));

    server.close();
    // Closing the peer must produce exactly one closed signal.
    ASSERT_TRUE(waitFor([&] { return closes == 1; }));
    EXPECT_FALSE(connection->isOpen());
    // An explicit close(true) on a connection already closed by the peer must not signal again,
    // which the count after the pause checks.
    connection->close(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(closes, 1);
}

TEST_F(TcpConnectionTest, ABadFrameClosesTheConnection)
{
    connection->start();
    // The text does not begin with "<b>", so the reader rejects it and the connection closes
    // without delivering anything.
    asio::write(server, asio::buffer(std::string("not a packet")));
    ASSERT_TRUE(waitFor([&] { return closes == 1; }));
    EXPECT_TRUE(received().empty());
}

// A master server may write a number with a plus sign or leading zeros; the
// packet's parse reads them as their value, so the connection stays.
TEST_F(TcpConnectionTest, APlusSignAndLeadingZerosKeepTheConnection)
{
    connection->start();
    const std::string ack = packetText(network::KeepAliveAck::LABEL);
    // Rebuilds the ack with the label written as "-0004" and the id as "+1" in place of "-1",
    // keeping everything after " -1" (the payload and the end delimiter).
    const std::string signedAck = "<b>" + std::string("-0004 +1") + ack.substr(ack.find(" -1") + 3);
    asio::write(server, asio::buffer(signedAck + packetText(501)));
    // Stops on two packets or on any close, so an unwanted close fails the expectations below at
    // once instead of timing out.
    ASSERT_TRUE(waitFor([&] { return received().size() == 2 || closes > 0; }));
    EXPECT_EQ(received(), (std::vector<int>{network::KeepAliveAck::LABEL, 501}));
    EXPECT_TRUE(connection->isOpen());
    EXPECT_EQ(closes, 0);
}

TEST_F(TcpConnectionTest, SendsFromManyThreadsReachTheStreamWhole)
{
    connection->start();
    std::vector<std::thread> senders;
    for (int i = 0; i < 4; ++i)
        senders.emplace_back([&] {
            for (int j = 0; j < 25; ++j)
                connection->send(boost::make_shared<network::KeepAliveAck>());
        });
    for (auto& sender : senders)
        sender.join();

    network::TcpFrameReader reader;
    int packets = 0;
    char buffer[4096];
    while (packets < 100)
    {
        // read_some blocks until bytes arrive. The loop ends only after 100 complete frames, each
        // checked by a TcpFrameReader of the test's own.
        const std::size_t size = server.read_some(asio::buffer(buffer));
        reader.append(buffer, size);
        std::string text;
        network::TcpFrameReader::Result result;
        while ((result = reader.next(text)) == network::TcpFrameReader::PACKET)
            ++packets;
        // Apart from PACKET, NEED_MORE is the only acceptable result: it means read again.
        ASSERT_NE(result, network::TcpFrameReader::BAD_FRAME);
    }
    EXPECT_EQ(packets, 100);
}

TEST_F(TcpConnectionTest, CloseWithoutNotificationAndSendsAfterwardsStayQuiet)
{
    connection->start();
    // A fresh connection reports id -1 until setId is called.
    EXPECT_EQ(connection->getId(), -1);
    connection->setId(7);
    EXPECT_EQ(connection->getId(), 7);
    // close(false) closes without the closed signal, so closes stays 0. The send afterwards is
    // dropped and changes nothing the test can observe.
    connection->close(false);
    connection->send(boost::make_shared<network::KeepAliveAck>());
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(closes, 0);
    // A null packet throws runtime_error even on a closed connection.
    EXPECT_THROW(connection->send(boost::shared_ptr<network::KeepAliveAck>()), std::runtime_error);
}

TEST_F(TcpConnectionTest, AnEmptyPayloadAndBytesAfterTheZlibStreamKeepTheConnection)
{
    // Shared with the slot, which lives as long as the connection.
    auto rebuilt = std::make_shared<std::atomic<int>>(0);
    // A second slot beside the fixture's, so labels are still recorded. This one counts acks whose
    // payload rebuilds into a KeepAliveAck.
    connection->connectPacketReceived([rebuilt](boost::shared_ptr<network::TcpConnection>,
                                                boost::shared_ptr<network::TcpPacket> packet) {
        if (packet->label() == network::KeepAliveAck::LABEL &&
            packet->buildInto(boost::make_shared<network::KeepAliveAck>()))
            ++*rebuilt;
    });
    connection->start();
    const std::string ack = packetText(network::KeepAliveAck::LABEL);
    // Removes the ack's final "<e>" and appends "<b>junk<e>", so the bytes "<b>junk" follow the
    // zlib stream inside the same frame and the frame ends at the last "<e>".
    const std::string withTrailingBytes = ack.substr(0, ack.size() - 3) + "<b>junk<e>";
    // "<b>4 -1 <e>" is a complete frame with label 4 and an empty payload; it comes before the ack
    // and the 501 frame.
    asio::write(server, asio::buffer("<b>4 -1 <e>" + withTrailingBytes + packetText(501)));
    ASSERT_TRUE(waitFor([&] { return received().size() == 3; }));
    EXPECT_EQ(received(), (std::vector<int>{4, network::KeepAliveAck::LABEL, 501}));
    EXPECT_EQ(*rebuilt, 1);
    EXPECT_TRUE(connection->isOpen());
    EXPECT_EQ(closes, 0);
}

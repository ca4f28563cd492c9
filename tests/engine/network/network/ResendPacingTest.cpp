/*
 * Drives the resend loop of a reliable UDP connection by hand to check its pacing. Each tick
 * resends pending packets until a send-cost budget is spent, and carries any overspend into the
 * following ticks. A packet already sent in the current cycle waits until a new cycle starts. The
 * fixture's carry and sleeps are the state that resendTick reads and updates between calls. The
 * tests also check that each visit wears a packet's time to live until it expires, and that
 * replaced or cleared packets are no longer resent.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/network/network/AsioUdpReliablePacket.h"
#include "UdpLoopback.h"

using namespace loopback;
using network::AsioUdpConnectionHandler;
using network::AsioUdpReliablePacket;

namespace
{

// A connection that is never started: the resend ticks run by hand, and what
// they send is recorded instead of leaving the socket.
class ResendPacingTest : public ::testing::Test
{
protected:
    ResendPacingTest()
        : connection(new network::UdpConnection(openSocket(io), boost::make_shared<steam::NoSteamApi>()))
    {
    }
    ~ResendPacingTest() override
    {
        connection.reset();
        io.poll(); // the first sends, queued for the I/O thread, release the connection
    }

    // A pending packet whose send cost is exactly cost (4 per payload byte + 32).
    boost::shared_ptr<AsioUdpReliablePacket> addPending(int cost, int port = 40000)
    {
        auto address = boost::make_shared<network::AsioUdpAddress>("127.0.0.1", port);
        auto packet = boost::make_shared<AsioUdpReliablePacket>(address, AsioUdpConnectionHandler::TIME_TO_LIVE);
        // Cost 4032 gives 1000 payload bytes, 100 gives 17, and 800 gives 192. A cost whose (cost
        // − 32) is not a multiple of 4 would fail the next check.
        const std::string payload((cost - 32) / 4, 'p');
        EXPECT_TRUE(packet->fromString("5 " + std::to_string(packet->id()) + " " + payload));
        EXPECT_EQ(packet->sendCost(), cost);
        connection->sendReliable(packet);
        return packet;
    }

    // Runs one tick; returns what it sent and counts sleeps.
    std::vector<boost::shared_ptr<network::AsioUdpPacket>> tick()
    {
        std::vector<boost::shared_ptr<network::AsioUdpPacket>> sent;
        connection->resendTick(
            carry, [this] { ++sleeps; }, [&](boost::shared_ptr<network::AsioUdpPacket> p) { sent.push_back(p); });
        return sent;
    }

    boost::asio::io_context io;
    boost::shared_ptr<network::UdpConnection> connection;
    int carry = 0;
    int sleeps = 0;
};

} // namespace

TEST_F(ResendPacingTest, ALargePacketIsResentEveryFourthTick)
{
    addPending(4032);
    EXPECT_EQ(tick().size(), 1u);
    // The expected carries fit a budget of 1666 per tick: 4032 − 1666 = 2366, then 2366 − 1666 =
    // 700, then the carry floors at 0.
    EXPECT_EQ(carry, 2366);
    EXPECT_EQ(tick().size(), 0u);
    EXPECT_EQ(carry, 700);
    EXPECT_EQ(tick().size(), 0u);
    EXPECT_EQ(carry, 0);
    EXPECT_EQ(tick().size(), 0u) << "already sent in this cycle: only the flags are cleared";
    EXPECT_EQ(tick().size(), 1u);
    EXPECT_EQ(sleeps, 5);
}

TEST_F(ResendPacingTest, PacketsOverTheBudgetFinishTheirCycleInLaterTicks)
{
    auto a = addPending(1000, 40001), b = addPending(1000, 40002), c = addPending(1000, 40003);
    auto first = tick();
    // Two packets cost 1000 + 1000 = 2000, which passes the 1666 budget, so the third waits; 2000
    // − 1666 = 334 is carried.
    EXPECT_EQ(first.size(), 2u);
    EXPECT_EQ(carry, 334);
    EXPECT_EQ(tick().size(), 0u);
    EXPECT_EQ(carry, 0);
    auto third = tick();
    ASSERT_EQ(third.size(), 1u);
    EXPECT_TRUE(third[0] != first[0] && third[0] != first[1]) << "the one left out comes next";
    // Visits, not ticks, wear a packet: the first tick stopped before the third.
    for (auto& packet : {a, b, c})
        EXPECT_FLOAT_EQ(packet->getTimeToLive(),
                        30.0f - (packet == third[0] ? 1 : 2) * AsioUdpConnectionHandler::VISIT_COST);
    auto fourth = tick();
    ASSERT_EQ(fourth.size(), 2u);
    EXPECT_EQ(fourth, first) << "a new cycle starts at the beginning";
}

TEST_F(ResendPacingTest, PacketsUnderTheBudgetAreAllResentEveryTick)
{
    addPending(800, 40001);
    addPending(800, 40002);
    for (int i = 0; i < 3; ++i)
    {
        // Two packets at 800 total 1600, under the 1666 budget, so nothing is carried and both go
        // out every tick.
        EXPECT_EQ(tick().size(), 2u);
        EXPECT_EQ(carry, 0);
    }
}

TEST_F(ResendPacingTest, AnUnacknowledgedPacketExpiresOnItsVisit1801AfterOneLastSend)
{
    addPending(100, 40001);
    // Each of the first 1800 visits resends the packet and keeps it pending.
    for (int visit = 1; visit <= 1800; ++visit)
        ASSERT_EQ(tick().size(), 1u) << visit;
    EXPECT_EQ(connection->pendingCount(), 1u);
    EXPECT_EQ(tick().size(), 1u);
    EXPECT_EQ(connection->pendingCount(), 0u);
    EXPECT_EQ(tick().size(), 0u);
}

TEST_F(ResendPacingTest, ClearedOrReplacedPacketsAreNoLongerResent)
{
    auto old = addPending(100, 40001);
    // The copy shares the old packet's text and address. The test expects it to take the old one's
    // place, so only the copy is resent.
    auto replacement = boost::make_shared<AsioUdpReliablePacket>(*old);
    connection->sendReliable(replacement);
    auto sent = tick();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], replacement);
    connection->clearPendingPackets();
    EXPECT_EQ(tick().size(), 0u);
}

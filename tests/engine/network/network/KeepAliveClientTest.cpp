#include <vector>

#include <gtest/gtest.h>

#include "../game_network/NetworkCopy.h"
#include "UdpLoopback.h"
#include "engine/network/network/KeepAliveClient.h"

using master_server::MasterServerDouble;

namespace
{

// The ticks, counted from 1, on which a loop with this interval sends.
std::vector<int> sendingTicks(float interval, int ticks)
{
    std::vector<int> sent;
    float counter = 0.0f;
    for (int tick = 1; tick <= ticks; ++tick)
        if (network::KeepAliveClient::tick(counter, interval))
            sent.push_back(tick);
    return sent;
}

} // namespace

TEST(KeepAliveClient, SendsOnTheTickAfterEachWholeInterval)
{
    EXPECT_EQ(sendingTicks(20.0f, 61), (std::vector<int>{21, 41, 61}));
    EXPECT_EQ(sendingTicks(5.0f, 16), (std::vector<int>{6, 11, 16}));
    EXPECT_EQ(sendingTicks(2.5f, 16), (std::vector<int>{3, 6, 8, 11, 13, 16})) << "gaps of 3 and 2 in turn";
    EXPECT_EQ(sendingTicks(1.0f, 4), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(sendingTicks(0.5f, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(sendingTicks(0.0f, 3), (std::vector<int>{1, 2, 3}));
}

TEST(KeepAliveClient, KeepAlivesReachTheMasterServerOverBothTransports)
{
    MasterServerDouble server("127.0.0.1", 0);
    copies::aimAtMasterServer(server.port());
    copies::NetworkCopy copy(server);
    // Short ticks stand for the seconds.
    auto keepAlive = boost::make_shared<network::KeepAliveClient>(copies::masterAddress(server), 2.0f, 1.0f, 5.0f);
    copy.tcp->addObserver(keepAlive);
    copy.udp->addObserver(keepAlive);
    copy.start(server, false);

    EXPECT_TRUE(server.waitFor([](const MasterServerDouble::State& state) {
        return state.users.size() == 1 && state.users[0].tcpKeepAlives >= 3 && state.users[0].udpKeepAlives >= 3;
    }));
    // Sending stops first: on a loaded machine a keep-alive due every few
    // milliseconds is always in flight.
    keepAlive->UdpPacketObserver::setConnection(nullptr);
    EXPECT_TRUE(copies::eventually([&] { return copy.udp->getConnection()->pendingCount() == 0; }))
        << "the UDP ones are reliable and acknowledged";
    keepAlive.reset(); // the transports still hold it; their going joins its threads
}

TEST(KeepAliveClient, WithoutConnectionsItTicksAndSendsNothing)
{
    loopback::IoThread ioThread;
    loopback::Peer master(ioThread.io), player(ioThread.io);
    // Due on every tick of a millisecond.
    auto keepAlive = boost::make_shared<network::KeepAliveClient>(master.address(), 0.0f, 0.0f, 1.0f);
    keepAlive->onPacket(boost::shared_ptr<network::TcpPacket>(new network::TcpPacket()));
    keepAlive->onPacket(boost::shared_ptr<network::UdpPacket>(new network::AsioUdpPacket(master.address())));
    // Some hundred ticks pass unheard.
    EXPECT_EQ(master.inbox->waitFor(1, 200), 0u);

    // The loops kept ticking: the first connection carries them at once.
    keepAlive->UdpPacketObserver::setConnection(player.connection);
    EXPECT_GE(master.inbox->waitFor(3), 3u);
    keepAlive.reset(); // returns after the current tick
}

#include <random>
#include <set>

#include <gtest/gtest.h>

#include "UdpLoopback.h"

using namespace loopback;

// A host talks to four peers and the master server at once, some messages to
// all of them, some to one. Every reliable message must reach its receiver:
// no id may come round to a receiver while its repeat window still holds it.
TEST(PacketNumberStressTest, AHostSendingToFiveReceiversLosesNoReliablePacket)
{
    IoThread ioThread;
    Peer host(ioThread.io);
    std::vector<std::unique_ptr<Peer>> receivers;
    for (int i = 0; i < 5; ++i)
        receivers.emplace_back(new Peer(ioThread.io));

    std::mt19937 random(1234);
    std::vector<std::set<int>> expected(receivers.size());
    int value = 0;
    for (int round = 0; round < 600; ++round)
    {
        if (random() % 3 == 0)
        {
            for (std::size_t i = 0; i + 1 < receivers.size(); ++i) // the peers, not the master
            {
                host.connection->send(boost::make_shared<network::PingRequest>(value), receivers[i]->address(), true);
                expected[i].insert(value++);
            }
        }
        else
        {
            const std::size_t i = random() % receivers.size();
            host.connection->send(boost::make_shared<network::PingRequest>(value), receivers[i]->address(), true);
            expected[i].insert(value++);
        }
        if (round % 20 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    // A resend that comes after 128 later packets is taken again, so the
    // count of packets alone does not tell that every one arrived.
    const auto missingOf = [&](std::size_t i, const std::vector<boost::shared_ptr<network::UdpPacket>>& packets) {
        std::set<int> got;
        for (auto& packet : packets)
            got.insert(pingValue(*packet));
        std::vector<int> missing;
        for (int v : expected[i])
            if (!got.count(v))
                missing.push_back(v);
        return missing;
    };
    for (std::size_t i = 0; i < receivers.size(); ++i)
    {
        receivers[i]->inbox->waitUntil([&](const auto& packets) { return missingOf(i, packets).empty(); }, 5000);
        const std::vector<int> missing = missingOf(i, receivers[i]->inbox->snapshot());
        EXPECT_TRUE(missing.empty()) << "receiver " << i << " never got " << missing.size() << " of "
                                     << expected[i].size() << " reliable packets";
    }
    for (int i = 0; i < 300 && host.connection->pendingCount() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(host.connection->pendingCount(), 0u);
}

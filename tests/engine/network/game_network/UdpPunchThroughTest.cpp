/*
 * Unit tests for UdpPunchThrough and its client. schedule advances a punch in 0.05-second ticks to
 * record when it sends requests and when it gives up. The matching test lists which sender
 * addresses count as reaching the user. The client test drives a real UDP peer with hand-built
 * packet text from raw loopback sockets, checking that only the introduced target completes a
 * punch.
 */
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "../network/UdpLoopback.h"
#include "NetworkCopy.h"
#include "engine/core/steam/LocalSteamApi.h"
#include "engine/network/game_network/UdpPunchThrough.h"
#include "engine/network/game_network/UdpPunchThroughRequest.h"
#include "engine/network/game_network/UdpPunchThroughResponse.h"

using namespace loopback;

namespace
{

boost::shared_ptr<network::UdpAddress> asio(const std::string& ip, int port)
{
    return boost::make_shared<network::AsioUdpAddress>(ip, port);
}

boost::shared_ptr<network::UdpAddress> steamUser(std::uint32_t account)
{
    return boost::make_shared<network::SteamUdpAddress>(steam::LocalSteamApi::userId(account));
}

// The ticks, counted from 1, after which a punch has sent one more request; -1 ends the list
// at the tick on which it gave up.
std::vector<int> schedule(game_network::UdpPunchThrough& punch)
{
    // At most 20 ticks are taken; a punch still going after that simply ends the list.
    std::vector<int> ticks;
    for (int tick = 1; tick <= 20; ++tick)
    {
        const int before = punch.attempts();
        // A false result from update means the punch gave up; the tick is stored negated so the
        // list shows where it stopped.
        if (!punch.update(0.05f))
        {
            ticks.push_back(-tick);
            break;
        }
        // A rise in attempts marks a tick on which a request went out.
        if (punch.attempts() > before)
            ticks.push_back(tick);
    }
    return ticks;
}

// The text of a packet from a peer, reliable when id is 0 or more.
template <class T>
std::string packetText(int id, std::int32_t userId)
{
    // Only the encoded payload is taken from the packet; label and id are written by hand so the
    // caller chooses the id.
    network::AsioUdpPacket packet(boost::make_shared<network::AsioUdpAddress>());
    packet.build(boost::make_shared<T>(userId));
    return std::to_string(T::LABEL) + " " + std::to_string(id) + " " + packet.payload();
}

} // namespace

TEST(UdpPunchThrough, RequestsGoEveryOtherTickToFivePortsThenThePunchGivesUp)
{
    game_network::UdpPunchThrough punch(boost::shared_ptr<network::UdpConnection>(), asio("10.0.0.1", 4000),
                                        steamUser(2), 7);
    // A request every other tick, one for each of five ports from 4000 up, and the punch gives up
    // two ticks after the last one.
    EXPECT_EQ(schedule(punch), (std::vector<int>{1, 3, 5, 7, 9, -11}));

    game_network::UdpPunchThrough nowhere(boost::shared_ptr<network::UdpConnection>(),
                                          boost::shared_ptr<network::UdpAddress>(), steamUser(2), 7);
    // A null target makes the first update fail, which schedule records as -1.
    EXPECT_EQ(schedule(nowhere), (std::vector<int>{-1})) << "no target gives up at once";

    game_network::UdpPunchThrough nearTheEnd(boost::shared_ptr<network::UdpConnection>(), asio("10.0.0.1", 65533),
                                             steamUser(2), 7);
    // From 65533 only 65533, 65534 and 65535 are tried, so the punch gives up at tick 7, right
    // after the third request.
    EXPECT_EQ(schedule(nearTheEnd), (std::vector<int>{1, 3, 5, -7})) << "no port past 65535";
}

TEST(UdpPunchThrough, AUserIsTakenAsReachedOnlyFromWhereHeCanBe)
{
    utils::PointerList<network::UdpAddress> named;
    named.add(asio("10.0.0.1", 4000));
    named.add(asio("192.168.1.5", 4100));
    game_network::UdpPunchThrough punch(boost::shared_ptr<network::UdpConnection>(), asio("10.0.0.1", 4000),
                                        steamUser(2), 7, named);
    // The target's port window is 4000 to 4004 on the same host; the named addresses match only on
    // their exact port; a Steam sender matches only the punch's own Steam user.
    const struct
    {
        boost::shared_ptr<network::UdpAddress> from;
        bool reached;
        bool target;
    } cases[] = {
        {asio("10.0.0.1", 4000), true, true},       {asio("10.0.0.1", 4004), true, false},
        {asio("10.0.0.1", 4005), false, false},     {asio("10.0.0.1", 3999), false, false},
        {asio("10.0.0.2", 4000), false, false},     {asio("192.168.1.5", 4100), true, false},
        {asio("192.168.1.5", 4101), false, false},  {steamUser(2), true, false},
        {steamUser(3), false, false},               {boost::shared_ptr<network::UdpAddress>(), false, false},
    };
    for (const auto& each : cases)
    {
        EXPECT_EQ(punch.isReachedFrom(each.from), each.reached) << (each.from ? "an address" : "null");
        // Only the exact target address counts as the target; the other addresses that reach the
        // user do not.
        EXPECT_EQ(punch.isTarget(each.from), each.target);
    }
}

TEST(UdpPunchThroughClient, StrangersGetOnePlainAnswerAndCompleteNothing)
{
    master_server::MasterServerDouble server("127.0.0.1", 0);
    copies::aimAtMasterServer(server.port());
    copies::NetworkCopy copy(server);
    std::atomic<int> successes{0};
    copy.punch->connectSucceeded([&](std::int32_t, boost::shared_ptr<network::UdpAddress>) { ++successes; });
    // Only UDP is started and observed; the introduction below is handed to the client directly
    // instead of coming over TCP.
    copy.udp->addObserver(copy.punch);
    copy.udp->start(0);

    RawPeer target, stranger;
    auto info = boost::make_shared<game_network::UserInfo>();
    info->userId = 9;
    info->publicAddress = boost::make_shared<network::AsioUdpAddress>(target.endpoint());
    auto introduction = boost::make_shared<network::TcpPacket>();
    introduction->build(info);
    // The client is told about user 9 at the target's address, which starts a punch toward it.
    copy.punch->onPacket(introduction);
    const int offset = stranger.endpoint().port() - target.endpoint().port();
    // The punch also accepts the four ports above the target, so a stranger sitting there would
    // count as reached and the test cannot run.
    if (offset >= 0 && offset < 5)
        GTEST_SKIP() << "the stranger sits on a port the punch aims at";

    const Endpoint to(boost::asio::ip::address_v4::loopback(), static_cast<unsigned short>(copy.udp->localPort()));
    // The answer to a request, as "<label> <id>".
    auto answerTo = [&](RawPeer& from, const std::string& text) {
        from.sendTo(to, text);
        // Reads up to ten replies and keeps the first one starting with "532 ", returning just its
        // first two fields, for example "532 -1".
        for (int i = 0; i < 10; ++i)
        {
            const std::string reply = from.receive();
            if (reply.compare(0, 4, "532 ") == 0)
                return reply.substr(0, reply.find(' ', 4));
        }
        return std::string("nothing");
    };

    // A response sent unasked, before any request, must not complete the punch.
    stranger.sendTo(to, packetText<game_network::UdpPunchThroughResponse>(-1, 9));
    // An id of -1 in the answer means the stranger got an unreliable reply and nothing more.
    EXPECT_EQ(answerTo(stranger, packetText<game_network::UdpPunchThroughRequest>(-1, 9)), "532 -1")
        << "one plain answer";
    EXPECT_EQ(successes, 0) << "a stranger completes no punch";

    const std::string reliable = answerTo(target, packetText<game_network::UdpPunchThroughRequest>(-1, 9));
    // The target's answer carries an id of 0 or more, so it is sent reliably, and the punch
    // completes exactly once.
    EXPECT_NE(reliable, "532 -1") << "the user punched toward gets a reliable answer";
    EXPECT_NE(reliable, "nothing");
    EXPECT_TRUE(copies::eventually([&] { return successes == 1; }));
}

/*
 * Tests the connection's Steam peer-to-peer path. Two tests use a scripted Steam API: they fill
 * its incoming queue and record its sends, checking how sends map to Steam send types and channel,
 * and how a drain skips unreadable packets. The remaining tests use LocalSteamApi instances that
 * share a temporary folder. In them, two processes ping each other, a reliable burst must arrive
 * whole, and plain UDP and Steam packets must reach the received-packet handler one at a time.
 */
#include <atomic>
#include <deque>
#include <fstream>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "UdpLoopback.h"
#include "engine/core/steam/LocalSteamApi.h"
#include "engine/core/steam/SteamSystem.h"
#include "engine/network/network/PingClient.h"
#include "engine/network/network/PingResponse.h"

using namespace loopback;
namespace fs = boost::filesystem;

namespace
{

// A logged-on Steam user whose channel the test fills and whose sends it records.
class ScriptedSteamApi : public steam::NoSteamApi
{
public:
    struct Sent
    {
        steam::SteamId to;
        std::string bytes;
        steam::P2PSendType type;
        int channel;
    };

    // Clearing user makes the connection skip sending, as the first test checks.
    bool hasUser() const override { return user; }
    bool sendP2PPacket(steam::SteamId remote, const void* data, std::uint32_t size, steam::P2PSendType type,
                       int channel) override
    {
        sent.push_back(Sent{remote, std::string(static_cast<const char*>(data), size), type, channel});
        return true;
    }
    // Reports the front packet's size without removing it; the channel argument is ignored.
    bool isP2PPacketAvailable(std::uint32_t& size, int) override
    {
        if (waiting.empty())
            return false;
        size = static_cast<std::uint32_t>(waiting.front().size());
        return true;
    }
    bool readP2PPacket(void* buffer, std::uint32_t capacity, std::uint32_t& size, steam::SteamId& sender,
                       int) override
    {
        if (waiting.empty())
            return false;
        // A packet longer than capacity is cut to it, and the pop below discards the rest.
        size = std::min<std::uint32_t>(capacity, static_cast<std::uint32_t>(waiting.front().size()));
        std::memcpy(buffer, waiting.front().data(), size);
        // Every scripted packet appears to come from the one user in from.
        sender = from;
        waiting.pop_front();
        return true;
    }

    bool user = true;
    steam::SteamId from = steam::LocalSteamApi::userId(77);
    std::deque<std::string> waiting;
    std::vector<Sent> sent;
};

struct SteamPeer
{
    // The connection is not started here; each test calls send or drain itself, or starts the
    // connection.
    explicit SteamPeer(boost::asio::io_context& io, boost::shared_ptr<steam::SteamApi> api)
        : connection(new network::UdpConnection(openSocket(io), api)), inbox(boost::make_shared<Inbox>())
    {
        auto box = inbox;
        // The handler captures its own copy of the inbox pointer, so the inbox lives as long as
        // the handler does.
        connection->connectPacketReceived([box](boost::shared_ptr<network::UdpPacket> packet) { box->add(packet); });
    }
    boost::shared_ptr<network::UdpConnection> connection;
    boost::shared_ptr<Inbox> inbox;
};

boost::shared_ptr<network::SteamUdpAddress> steamUser(std::uint32_t account)
{
    return boost::make_shared<network::SteamUdpAddress>(steam::LocalSteamApi::userId(account));
}

} // namespace

TEST(SteamTransport, SendsGoToSteamAsPacketTextOnChannelZero)
{
    boost::asio::io_context io;
    auto api = boost::make_shared<ScriptedSteamApi>();
    SteamPeer peer(io, api);
    peer.connection->send(boost::make_shared<network::PingRequest>(5), steamUser(3), true);
    peer.connection->send(boost::make_shared<network::PingRequest>(5), steamUser(3), false);
    ASSERT_EQ(api->sent.size(), 2u);
    EXPECT_EQ(api->sent[0].type, steam::P2P_SEND_RELIABLE);
    EXPECT_EQ(api->sent[1].type, steam::P2P_SEND_UNRELIABLE);
    for (auto& sent : api->sent)
    {
        EXPECT_EQ(sent.channel, 0);
        EXPECT_EQ(sent.to, steam::LocalSteamApi::userId(3));
        // Both sends carry id -1: the reliable one is marked only by the Steam send type.
        EXPECT_EQ(sent.bytes, pingText(-1, 5)) << "no terminating zero";
    }
    EXPECT_EQ(peer.connection->pendingCount(), 0u) << "Steam does its own resending";

    EXPECT_THROW(peer.connection->send(boost::shared_ptr<network::PingRequest>(), steamUser(3), true),
                 std::runtime_error);
    // Without a logged-on user the send returns before any build, so even the null record neither
    // throws nor reaches Steam.
    api->user = false;
    peer.connection->send(boost::shared_ptr<network::PingRequest>(), steamUser(3), true); // nothing is built
    EXPECT_EQ(api->sent.size(), 2u);
}

TEST(SteamTransport, UnreadablePacketsAreDroppedAndTheDrainGoesOn)
{
    boost::asio::io_context io;
    auto api = boost::make_shared<ScriptedSteamApi>();
    SteamPeer peer(io, api);
    // Three packets wait, and only the last, a readable ping with value 2, is expected to be
    // delivered.
    api->waiting = {"garbage", pingText(-1, 1) + std::string(20000, 'x'), pingText(-1, 2)};
    std::vector<char> buffer(network::SteamUdpConnectionHandler::RECEIVE_BUFFER_SIZE);
    // drain reads until the API reports nothing more, so the unreadable packets do not stop the
    // ones after them.
    peer.connection->drain(buffer);
    ASSERT_EQ(peer.inbox->size(), 1u);
    auto packet = peer.inbox->snapshot()[0];
    EXPECT_EQ(pingValue(*packet), 2);
    // Packets from Steam are delivered unnumbered, with the sender's Steam id as their address.
    EXPECT_EQ(packet->id(), -1);
    EXPECT_TRUE(packet->address()->equals(boost::make_shared<network::SteamUdpAddress>(api->from)));
    EXPECT_TRUE(api->waiting.empty());
}

// Two processes, each a local Steam user with a connection: one pings the
// other over Steam and gets the answer from that user.
TEST(SteamTransport, TwoProcessesPingEachOtherThroughLocalSteam)
{
    // unique_path fills each % with a random hex digit, so concurrent runs get separate folders.
    const std::string folder = (fs::temp_directory_path() / fs::unique_path("ombrix-p2p-%%%%-%%%%")).string();
    fs::create_directories(folder);
    const std::string done = folder + "/done";
    // The child acts as account 2 and answers; the parent acts as account 1 and asks.
    const pid_t child = fork();
    if (child == 0)
    {
        {
            auto api = boost::make_shared<steam::LocalSteamApi>(folder, 2);
            steam::SteamSystem steamSystem(api); // runs the session-request callbacks
            IoThread ioThread;
            SteamPeer peer(ioThread.io, api);
            auto client = boost::make_shared<network::PingClient>();
            client->UdpPacketObserver::setConnection(peer.connection);
            peer.connection->connectPacketReceived(
                [client](boost::shared_ptr<network::UdpPacket> packet) { client->onPacket(packet); });
            peer.connection->start();
            // The child serves until the parent writes the done file, for at most 6000 × 10 ms =
            // 60 s.
            for (int i = 0; i < 6000 && !fs::exists(done); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // Clearing the connection breaks the loop between the client and the handler that
            // captured it.
            client->UdpPacketObserver::setConnection(nullptr);
        }
        _exit(0);
    }

    {
        auto api = boost::make_shared<steam::LocalSteamApi>(folder, 1);
        steam::SteamSystem steamSystem(api);
        IoThread ioThread;
        SteamPeer peer(ioThread.io, api);
        peer.connection->start();
        // The other process may not be listening yet: ask until it answers. On
        // a loaded machine its start-up can take seconds.
        for (int attempt = 0; attempt < 300 && peer.inbox->size() == 0; ++attempt)
        {
            peer.connection->send(boost::make_shared<network::PingRequest>(41), steamUser(2), true);
            // 300 attempts of up to 100 ms each bound the wait at about 30 s.
            peer.inbox->waitFor(1, 100);
        }
        // The done file is written before the assertion, so the child stops even when no answer
        // came.
        std::ofstream(done).put('x');
        ASSERT_GE(peer.inbox->size(), 1u);
        auto answer = peer.inbox->snapshot()[0];
        auto response = boost::make_shared<network::PingResponse>();
        ASSERT_TRUE(answer->buildInto(response));
        EXPECT_EQ(response->value, 41);
        // The answer's address is user 2, so it came over Steam from the child.
        EXPECT_TRUE(answer->address()->equals(steamUser(2)));
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Fails if the child did not exit normally with status 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    fs::remove_all(folder);
}

TEST(SteamTransport, ReliableBurstsReachALocalUserWhole)
{
    const std::string folder = (fs::temp_directory_path() / fs::unique_path("ombrix-p2p-%%%%-%%%%")).string();
    // Both users live in this process and share the folder.
    steam::LocalSteamApi sender(folder, 1), receiver(folder, 2);
    ASSERT_TRUE(sender.init());
    ASSERT_TRUE(receiver.init());
    receiver.acceptP2PSessionWithUser(steam::LocalSteamApi::userId(1));
    std::atomic<int> sent{0};
    int read = 0;
    std::thread reader([&] {
        // Reading starts once the system's usual ten datagrams wait, so that
        // the rest of the burst finds the queue full.
        const auto start = std::chrono::steady_clock::now();
        // Waits at most one second for the first ten sends.
        while (sent < 10 && std::chrono::steady_clock::now() < start + std::chrono::seconds(1))
            std::this_thread::yield();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        char buffer[64];
        std::uint32_t size;
        steam::SteamId from;
        while (read < 100 && std::chrono::steady_clock::now() < deadline)
        {
            // A 64-byte buffer is ample for these one-byte packets.
            if (receiver.readP2PPacket(buffer, sizeof buffer, size, from, 0))
                ++read;
            else
                std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    int delivered = 0;
    for (int i = 0; i < 100; ++i)
    {
        // The bool result is added as 0 or 1, so delivered counts the sends Steam accepted.
        delivered += sender.sendP2PPacket(steam::LocalSteamApi::userId(2), "x", 1, steam::P2P_SEND_RELIABLE, 0);
        ++sent;
    }
    reader.join();
    // A reliable send may not be refused because the queue was full, and none may be lost on the
    // way.
    EXPECT_EQ(delivered, 100);
    EXPECT_EQ(read, 100);
    fs::remove_all(folder);
}

TEST(SteamTransport, PlainAndSteamPacketsReachTheSlotsOneAtATime)
{
    const std::string folder = (fs::temp_directory_path() / fs::unique_path("ombrix-p2p-%%%%-%%%%")).string();
    auto api = boost::make_shared<steam::LocalSteamApi>(folder, 1);
    steam::LocalSteamApi steamSender(folder, 2);
    ASSERT_TRUE(api->init());
    ASSERT_TRUE(steamSender.init());
    api->acceptP2PSessionWithUser(steam::LocalSteamApi::userId(2));

    IoThread ioThread;
    auto socket = openSocket(ioThread.io);
    // This connection receives both from the plain socket and through the Steam API.
    boost::shared_ptr<network::UdpConnection> connection(new network::UdpConnection(socket, api));
    std::atomic<int> inside{0}, overlaps{0}, delivered{0};
    connection->connectPacketReceived([&](boost::shared_ptr<network::UdpPacket>) {
        // inside counts handler calls running at once; a second entry counts as an overlap.
        if (++inside > 1)
            ++overlaps;
        // The millisecond sleep widens each call, so a parallel delivery would be caught.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        --inside;
        ++delivered;
    });
    connection->start();

    RawPeer udpSender;
    const std::string text = pingText(-1, 1);
    // 40 plain and 40 Steam packets make 80 in all.
    for (int i = 0; i < 40; ++i)
    {
        udpSender.sendTo(socket->local_endpoint(), text);
        steamSender.sendP2PPacket(steam::LocalSteamApi::userId(1), text.data(),
                                  static_cast<std::uint32_t>(text.size()), steam::P2P_SEND_RELIABLE, 0);
    }
    // Waits up to 300 × 10 ms = 3 s for all 80.
    for (int i = 0; i < 300 && delivered < 80; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(delivered, 80);
    EXPECT_EQ(overlaps, 0);
    // The connection is released before the folder it reads through is removed.
    connection.reset();
    fs::remove_all(folder);
}

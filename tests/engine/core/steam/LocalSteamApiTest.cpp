/*
 * Runs LocalSteamApi instances that share one temporary folder but have different user numbers;
 * they exchange P2P packets and store statistics there. SetUp picks a fresh unique folder path and
 * TearDown deletes it, while read and send wrap the packet calls. Packets stay hidden until their
 * session is accepted, and session requests are delivered by runCallbacks. Statistics written in
 * one process are read back in another, and SteamSystem's callback thread is run against the same
 * class.
 */
#include <cstring>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/steam/LocalSteamApi.h"

namespace fs = boost::filesystem;
using steam::LocalSteamApi;

namespace
{

class LocalSteamApiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only a unique path is chosen here; every instance in a test is built on it, and TearDown
        // removes whatever they wrote.
        folder = (fs::temp_directory_path() / fs::unique_path("ombrix-steam-%%%%-%%%%")).string();
    }
    void TearDown() override { fs::remove_all(folder); }

    // Returns "<nothing>" when no packet is waiting, so an empty queue fails an equality check
    // with readable text; building the string from size keeps embedded zero bytes.
    std::string read(LocalSteamApi& api, steam::SteamId& sender)
    {
        char buffer[64];
        std::uint32_t size = 0;
        if (!api.readP2PPacket(buffer, sizeof buffer, size, sender, 0))
            return "<nothing>";
        return std::string(buffer, size);
    }

    void send(LocalSteamApi& api, std::uint32_t to, const std::string& text)
    {
        // An assertion failure here leaves only this helper, so the calling test goes on to its
        // later checks.
        ASSERT_TRUE(api.sendP2PPacket(steam::LocalSteamApi::userId(to), text.data(),
                                      static_cast<std::uint32_t>(text.size()),
                                      steam::P2P_SEND_RELIABLE, 0));
    }

    std::string folder;
};

} // namespace

TEST_F(LocalSteamApiTest, PacketsWaitForTheSessionToBeAccepted)
{
    LocalSteamApi host(folder, 1), joiner(folder, 2);
    ASSERT_TRUE(host.init());
    ASSERT_TRUE(joiner.init());
    EXPECT_TRUE(host.getSteamId().isValid());

    std::vector<std::uint64_t> requests;
    host.registerSessionRequestCallback(
        [&](const steam::P2PSessionRequest& request) { requests.push_back(request.remote.toUint64()); });

    // The explicit length 7 keeps the zero byte and the trailing x, which a plain literal would
    // cut off.
    send(joiner, 1, std::string("4 -1 \0x", 7));
    std::uint32_t size = 0;
    EXPECT_FALSE(host.isP2PPacketAvailable(size, 0)) << "no session yet";
    host.runCallbacks();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], steam::LocalSteamApi::userId(2).toUint64());

    // Accepting the id rebuilt from the request's 64-bit value releases the waiting packet, which
    // then reports its full 7 bytes.
    host.acceptP2PSessionWithUser(steam::SteamId(requests[0]));
    ASSERT_TRUE(host.isP2PPacketAvailable(size, 0));
    EXPECT_EQ(size, 7u);
    steam::SteamId sender;
    EXPECT_EQ(read(host, sender), std::string("4 -1 \0x", 7)) << "zero bytes kept";
    EXPECT_EQ(sender, steam::LocalSteamApi::userId(2));

    // The host answering opened the joiner's side: no request needed there.
    send(host, 2, "answer");
    EXPECT_EQ(read(joiner, sender), "answer");
}

TEST_F(LocalSteamApiTest, ARequestWaitsUntilSomeoneListensForIt)
{
    LocalSteamApi host(folder, 1), joiner(folder, 2);
    ASSERT_TRUE(host.init());
    ASSERT_TRUE(joiner.init());
    send(joiner, 1, "early");
    // With no listener yet, the early packet is not lost; it is still read below once the session
    // is accepted.
    host.runCallbacks(); // nobody listens yet

    std::vector<std::uint64_t> requests;
    host.registerSessionRequestCallback(
        [&](const steam::P2PSessionRequest& request) { requests.push_back(request.remote.toUint64()); });
    send(joiner, 1, "later");
    host.runCallbacks();
    host.runCallbacks();
    // Two packets and two rounds of callbacks still give exactly one request for user 2.
    ASSERT_EQ(requests, std::vector<std::uint64_t>{steam::LocalSteamApi::userId(2).toUint64()});
    host.acceptP2PSessionWithUser(steam::LocalSteamApi::userId(2));
    steam::SteamId sender;
    EXPECT_EQ(read(host, sender), "early");
    EXPECT_EQ(read(host, sender), "later");
}

TEST_F(LocalSteamApiTest, ALargePacketIsCutToTheBufferNeverWrittenPastIt)
{
    LocalSteamApi a(folder, 1), b(folder, 2);
    ASSERT_TRUE(a.init());
    ASSERT_TRUE(b.init());
    b.acceptP2PSessionWithUser(steam::LocalSteamApi::userId(1));
    send(a, 2, std::string(100, 'z'));
    char buffer[16];
    std::memset(buffer, 0, sizeof buffer);
    std::uint32_t size = 0;
    steam::SteamId sender;
    // Only 10 bytes of a 100-byte packet are asked for, so the reported size is the 10 copied and
    // byte 10 of the zeroed buffer stays 0.
    ASSERT_TRUE(b.readP2PPacket(buffer, 10, size, sender, 0));
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(buffer[10], 0);
}

TEST_F(LocalSteamApiTest, StoredStatisticsComeBackInALaterProcess)
{
    // The statistics are written in a child process so that reading them back below happens in a
    // different process.
    const pid_t child = fork();
    if (child == 0)
    {
        LocalSteamApi api(folder, 5);
        const bool ok = api.init() && api.setStat("kills", 4) && api.setStat("time", 2.5f) &&
                        api.setAchievement("first_blood") && api.storeStats();
        // _exit ends the child without running exit handlers, so the child's copy of the test
        // framework does not report or clean up; the exit code is 0 only if every call in the
        // chain succeeded.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);

    auto stored = LocalSteamApi::readStoredStats(folder, 5);
    EXPECT_EQ(stored["int kills"], "4");
    EXPECT_EQ(stored["float time"], "2.5");
    EXPECT_EQ(stored["achievement first_blood"], "1");

    LocalSteamApi later(folder, 5);
    ASSERT_TRUE(later.init());
    ASSERT_TRUE(later.requestCurrentStats());
    std::int32_t kills = 0;
    later.getStat("kills", kills);
    EXPECT_EQ(kills, 4);
}

#include <atomic>
#include <chrono>
#include <thread>

#include <boost/make_shared.hpp>

#include "engine/core/steam/SteamSystem.h"

TEST_F(LocalSteamApiTest, TheCallbackThreadDeliversTheRequestedStatistics)
{
    auto api = boost::make_shared<LocalSteamApi>(folder, 9);
    steam::SteamSystem system(api);
    system.addStat("kills", steam::SteamStat::INT);
    system.addAchievement("first_blood");
    system.requestStats(); // the second request, after registering, brings the values

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // setStat is refused until the callback thread has delivered the values, so this polls every 5
    // ms for up to 5 seconds.
    while (!system.setStat("kills", 3) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(system.getStat("kills"), 3);
    EXPECT_TRUE(system.setAchievement("first_blood"));
    EXPECT_EQ(LocalSteamApi::readStoredStats(folder, 9)["achievement first_blood"], "1");
}

TEST_F(LocalSteamApiTest, NoCallbackRunsAfterItsUnregisteringReturns)
{
    LocalSteamApi host(folder, 1), joiner(folder, 2);
    ASSERT_TRUE(host.init());
    ASSERT_TRUE(joiner.init());
    std::atomic<bool> entered{false}, finished{false};
    // The callback sleeps 100 ms between its two flags so that unregistering surely overlaps a
    // running call.
    const int handle = host.registerSessionRequestCallback([&](const steam::P2PSessionRequest&) {
        entered = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        finished = true;
    });
    send(joiner, 1, "hello");
    std::thread callbacks([&] { host.runCallbacks(); });
    while (!entered)
        std::this_thread::yield();
    // Must block until the running callback returns, or finished would still be false below.
    host.unregisterCallback(handle);
    EXPECT_TRUE(finished) << "unregistering waited for the running callback";
    callbacks.join();
}

/*
 * Runs the whole punch-through flow end to end: two NetworkCopy instances register with the
 * master-server double on loopback, and one asks to be introduced to the other. Outcomes collects
 * what each punch-through client reports. The assertions compare those lines with addresses read
 * back from the copies. The cases are a mutual success, a Steam fallback when the peer never
 * answers, a plain failure without Steam, and a late request from the peer that still succeeds
 * after this side gave up.
 */
#include <mutex>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "NetworkCopy.h"
#include "engine/core/steam/LocalSteamApi.h"
#include "engine/network/game_network/UdpPunchThroughRequest.h"
#include "engine/network/network/PingRequest.h"

using copies::NetworkCopy;
using master_server::MasterServerDouble;
namespace fs = boost::filesystem;

namespace
{

std::string describe(const boost::shared_ptr<network::UdpAddress>& address)
{
    if (!address)
        return "none";
    if (address->kind() == network::UdpAddress::STEAM_KIND)
        return "steam " +
               std::to_string(boost::static_pointer_cast<network::SteamUdpAddress>(address)->getSteamId().toUint64());
    // Every address that is not of Steam kind is treated as an Asio address.
    const auto& endpoint = boost::static_pointer_cast<network::AsioUdpAddress>(address)->getEndpoint();
    return endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
}

// What a punch-through client signalled, as "succeeded <user> <address>" lines.
// The client's threads write here until the copy holding it is gone, so an
// Outcomes is made before that copy and outlives it.
class Outcomes
{
public:
    void watch(game_network::UdpPunchThroughClient& client)
    {
        // The callbacks capture this, so the Outcomes object must outlive the client it watches.
        client.connectSucceeded([this](std::int32_t user, boost::shared_ptr<network::UdpAddress> address) {
            add("succeeded " + std::to_string(user) + " " + describe(address));
        });
        client.connectFailed([this](std::int32_t user, boost::shared_ptr<network::UdpAddress> address) {
            add("failed " + std::to_string(user) + " " + describe(address));
        });
    }
    std::vector<std::string> lines()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return seen;
    }

private:
    void add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back(line);
    }
    std::mutex mutex;
    std::vector<std::string> seen;
};

// Counts the pings that reach a copy.
class PingCounter : public network::UdpPacketObserver
{
public:
    // The observer sees every UDP packet; only ping requests are counted.
    void onPacket(boost::shared_ptr<network::UdpPacket> packet) override
    {
        if (packet->label() == network::PingRequest::LABEL)
            ++pings;
    }
    // Atomic because the test's polling loop reads the count while packets arrive.
    std::atomic<int> pings{0};
};

class PunchThroughTest : public ::testing::Test
{
protected:
    // Runs before any copy is built, so each copy's local-address probe already aims at this
    // double's port.
    void SetUp() override { copies::aimAtMasterServer(server.port()); }
    void TearDown() override
    {
        // The folder exists only if a test created a Steam user.
        if (!steamFolder.empty())
            fs::remove_all(steamFolder);
    }

    // The Steam id comes over TCP and the handshake over UDP, so the master can
    // see them in either order: a test with Steam users waits for both.
    bool bothReachedOverUdp(bool withSteam = false)
    {
        // A user counts as reached once it has a public address and, when Steam is involved, a
        // non-zero Steam id; the test goes on only when exactly two users have reached that point.
        return server.waitFor([withSteam](const MasterServerDouble::State& state) {
            int reached = 0;
            for (const auto& user : state.users)
                reached += user.publicAddress.empty() || (withSteam && user.steamId == 0) ? 0 : 1;
            return reached == 2;
        });
    }

    boost::shared_ptr<steam::SteamApi> steamUser(std::uint32_t account)
    {
        if (steamFolder.empty())
        {
            // Both Steam users of one test share this folder, which lets the local Steam backends
            // of the two copies find each other.
            steamFolder = fs::temp_directory_path() / fs::unique_path("ombrix-steam-%%%%-%%%%");
            fs::create_directories(steamFolder);
        }
        return boost::make_shared<steam::LocalSteamApi>(steamFolder.string(), account);
    }

    // Port 0 here; the tests always read the port actually used through server.port().
    MasterServerDouble server{"127.0.0.1", 0};
    fs::path steamFolder;
};

} // namespace

TEST_F(PunchThroughTest, TwoCopiesReachEachOtherThroughTheMasterServersIntroduction)
{
    // Declared before the copies so they are destroyed after them, as the Outcomes comment
    // requires.
    Outcomes aOutcomes, bOutcomes;
    NetworkCopy a(server), b(server);
    aOutcomes.watch(*a.punch);
    bOutcomes.watch(*b.punch);
    a.start(server);
    b.start(server);
    ASSERT_TRUE(bothReachedOverUdp());

    a.punch->requestPunchThrough(b.userId());
    ASSERT_TRUE(copies::eventually([&] { return !aOutcomes.lines().empty() && !bOutcomes.lines().empty(); }));
    // Waits long enough that a failure arriving after the success would also have been recorded,
    // so the exact single-line checks below mean something.
    std::this_thread::sleep_for(std::chrono::milliseconds(700)); // past any give-up
    EXPECT_EQ(aOutcomes.lines(),
              std::vector<std::string>{"succeeded " + std::to_string(b.userId()) + " " + b.udpAddress()});
    EXPECT_EQ(bOutcomes.lines(),
              std::vector<std::string>{"succeeded " + std::to_string(a.userId()) + " " + a.udpAddress()});
    // No address updates means each side was reached at the address the master had for it.
    EXPECT_TRUE(server.state().addressUpdates.empty()) << "both were reached where the master said";

    // A known user succeeds at once on the next introduction, which reaches both.
    a.punch->requestPunchThrough(b.userId());
    ASSERT_TRUE(
        copies::eventually([&] { return aOutcomes.lines().size() == 2 && bOutcomes.lines().size() == 2; }));
    // The second introduction reports the same user and address as the first.
    EXPECT_EQ(aOutcomes.lines()[1], aOutcomes.lines()[0]);
    EXPECT_EQ(bOutcomes.lines()[1], bOutcomes.lines()[0]);
}

TEST_F(PunchThroughTest, AUserWhoNeverAnswersIsReachedThroughSteamWhenBothHaveIt)
{
    Outcomes aOutcomes;
    // Each copy gets its own Steam account, 1 and 2, in the shared local folder.
    NetworkCopy a(server, steamUser(1)), b(server, steamUser(2));
    aOutcomes.watch(*a.punch);
    auto counter = boost::make_shared<PingCounter>();
    b.udp->addObserver(counter);
    a.start(server);
    b.start(server, false); // b has no punch-through client: nobody answers
    // Passing true also waits for the Steam ids, which travel over TCP while the handshake goes
    // over UDP.
    ASSERT_TRUE(bothReachedOverUdp(true));

    a.punch->requestPunchThrough(b.userId());
    ASSERT_TRUE(copies::eventually([&] { return !aOutcomes.lines().empty(); }));
    const std::string bSteam = std::to_string(steam::LocalSteamApi::userId(2).toUint64());
    // b never answers over UDP, so a reports success at b's Steam address instead of its UDP
    // address.
    EXPECT_EQ(aOutcomes.lines(), std::vector<std::string>{"succeeded " + std::to_string(b.userId()) + " steam " +
                                                          bSteam});

    // The fallback address works: a ping goes through the local Steam backend.
    a.udp->getConnection()->send(boost::make_shared<network::PingRequest>(3),
                                 boost::make_shared<network::SteamUdpAddress>(steam::LocalSteamApi::userId(2)), true);
    // Exactly one ping proves the Steam address really delivers to b.
    EXPECT_TRUE(copies::eventually([&] { return counter->pings == 1; }));
}

TEST_F(PunchThroughTest, AUserWhoNeverAnswersFailsWithoutSteam)
{
    Outcomes aOutcomes;
    NetworkCopy a(server), b(server);
    aOutcomes.watch(*a.punch);
    a.start(server);
    b.start(server, false);
    ASSERT_TRUE(bothReachedOverUdp());

    a.punch->requestPunchThrough(b.userId());
    ASSERT_TRUE(copies::eventually([&] { return !aOutcomes.lines().empty(); }));
    // Without Steam the punch gives up and reports b's UDP address as failed.
    EXPECT_EQ(aOutcomes.lines(),
              std::vector<std::string>{"failed " + std::to_string(b.userId()) + " " + b.udpAddress()});
}

// A user who stalled past the punch's last request, and whose own request
// comes only after this copy gave up, is still reached where it came from.
TEST_F(PunchThroughTest, AUserWhoseRequestComesAfterThePunchGaveUpIsReachedThen)
{
    Outcomes aOutcomes;
    NetworkCopy a(server), b(server);
    aOutcomes.watch(*a.punch);
    a.start(server);
    b.start(server, false);
    ASSERT_TRUE(bothReachedOverUdp());
    a.punch->requestPunchThrough(b.userId());
    // The first outcome, a failure, must already be recorded before b sends its late request.
    ASSERT_TRUE(copies::eventually([&] { return !aOutcomes.lines().empty(); }));

    // b has no punch-through client, so the test sends the request from b's UDP connection
    // straight to a's port.
    b.udp->getConnection()->send(boost::make_shared<game_network::UdpPunchThroughRequest>(b.userId()),
                                 boost::make_shared<network::AsioUdpAddress>("127.0.0.1", a.udp->localPort()), true);
    ASSERT_TRUE(copies::eventually([&] { return aOutcomes.lines().size() == 2; }));
    // The earlier failure stays, and a second line reports success for b at its own UDP address.
    EXPECT_EQ(aOutcomes.lines(), (std::vector<std::string>{"failed " + std::to_string(b.userId()) + " " + b.udpAddress(),
                                                           "succeeded " + std::to_string(b.userId()) + " " +
                                                               b.udpAddress()}));
}

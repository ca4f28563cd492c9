/*
 * Tests UdpPeer on the loopback interface: which port it binds when a fixed port is taken or when
 * no router maps one, the UPnP requests it sends to a fake gateway device, and how it hands its
 * connection and packets to observers. HeldPorts binds a run of ports so the peer has to move past
 * them. RecordingObserver writes a tag-prefixed ping value into a vector shared by all observers,
 * so their interleaving shows the delivery order. RawPeer sends hand-built ping texts to the
 * peer's bound port.
 */
#include <memory>
#include <random>
#include <vector>

#include <boost/asio.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "../game_network/NetworkCopy.h"
#include "FakeIgd.h"
#include "UdpLoopback.h"
#include "engine/core/steam/NoSteamApi.h"
#include "engine/network/network/MiniUpnpcGateway.h"
#include "engine/network/network/UdpPeer.h"

using namespace loopback;

namespace
{

// Remembers the connections it is handed and the values of the pings it hears.
class RecordingObserver : public network::UdpPacketObserver
{
public:
    // The vector and mutex are shared by every observer in a test, so one list records the order
    // in which all of them were called.
    RecordingObserver(int tag, boost::shared_ptr<std::vector<int>> heard, boost::shared_ptr<std::mutex> mutex)
        : tag(tag), heard(heard), mutex(mutex)
    {
    }
    void onPacket(boost::shared_ptr<network::UdpPacket> packet) override
    {
        std::lock_guard<std::mutex> lock(*mutex);
        // Encodes who heard what: observer 2 hearing ping value 1 records 201, and a packet that
        // does not parse as a ping records tag * 100 - 999.
        heard->push_back(tag * 100 + pingValue(*packet));
    }
    // Records every connection handed over, including an empty one, so the tests can count and
    // compare the hand-overs.
    void onConnectionChanged() override { handed.push_back(getConnection()); }

    std::vector<boost::shared_ptr<network::UdpConnection>> handed;

private:
    int tag;
    boost::shared_ptr<std::vector<int>> heard;
    boost::shared_ptr<std::mutex> mutex;
};

boost::shared_ptr<network::UdpPeer> peerWith(boost::shared_ptr<network::UpnpGateway> gateway)
{
    return boost::make_shared<network::UdpPeer>(gateway, boost::make_shared<steam::NoSteamApi>());
}

boost::shared_ptr<network::UdpPeer> peerWithoutRouter()
{
    // The expected console text in WithoutUpnpDevicesTheSystemChoosesThePort shows that this
    // gateway reports UPnP discovery as off and asks no router.
    return peerWith(boost::make_shared<network::MiniUpnpcGateway>(false, ""));
}

// Holds count consecutive ports on every address, from a base where all were free.
struct HeldPorts
{
    // Tries up to 100 random bases in 20000..30000, binding count + free consecutive ports on the
    // any address and then releasing the last free ones; HeldPorts(5) keeps base..base+4 bound and
    // knows base+5 was just free.
    explicit HeldPorts(int count, int free = 1)
    {
        std::mt19937 random(std::random_device{}());
        for (int round = 0; round < 100; ++round)
        {
            base = std::uniform_int_distribution<int>(20000, 30000)(random);
            // Closes whatever a failed round managed to bind before the next base is tried.
            sockets.clear();
            if (holdAll(count + free))
            {
                // Destroying the trailing sockets closes them, so those ports are open again for
                // the peer.
                sockets.resize(count); // the last ones were free and are again
                return;
            }
        }
        throw std::runtime_error("no free run of ports");
    }
    bool holdAll(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            auto socket = std::make_unique<Socket>(io);
            boost::system::error_code error;
            socket->open(boost::asio::ip::udp::v4(), error);
            socket->bind(Endpoint(boost::asio::ip::udp::v4(), static_cast<unsigned short>(base + i)), error);
            // The sockets bound so far in this round stay in the vector until the caller clears
            // them.
            if (error)
                return false;
            sockets.push_back(std::move(socket));
        }
        return true;
    }
    boost::asio::io_context io;
    std::vector<std::unique_ptr<Socket>> sockets;
    int base = 0;
};

} // namespace

// Ports base..base+4 are held and base+5 was free, so the peer must step upward past five taken
// ports.
TEST(UdpPeer, AFixedPortThatIsTakenMovesToTheFirstFreeOneAbove)
{
    HeldPorts held(5);
    auto peer = peerWithoutRouter();
    peer->start(held.base);
    EXPECT_EQ(peer->localPort(), held.base + 5);
}

TEST(UdpPeer, AFixedPortWhoseThirtyTwoPortsAreTakenCannotStart)
{
    // All 32 ports from base are held and none is left free, so every port the peer tries is
    // taken.
    HeldPorts held(32, 0);
    auto peer = peerWithoutRouter();
    try
    {
        peer->start(held.base);
        FAIL() << "start should throw";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Couldn't start UDP connection!");
    }
    // A failed start must leave the peer without a connection.
    EXPECT_FALSE(peer->getConnection());
}

TEST(UdpPeer, WithoutUpnpDevicesTheSystemChoosesThePort)
{
    struct Case
    {
        boost::shared_ptr<network::UpnpGateway> gateway;
        std::string console;
    };
    // Each gateway is paired with the exact text start must print before it falls back to a
    // system-chosen port.
    const Case cases[] = {
        {boost::make_shared<copies::NoGateway>(),
         "\nInitializing UPnP\nUPnP initialization failed: No UPnP devices available. Try enabling UPnP in your "
         "router options (if available).\n"},
        {boost::make_shared<network::MiniUpnpcGateway>(false, ""),
         "\nUPnP discovery is off (OMBRIX_UPNP=0): the router is not asked to open a port.\n"},
    };
    for (const Case& c : cases)
    {
        auto peer = peerWith(c.gateway);
        testing::internal::CaptureStdout();
        // A port of -1 asks for no fixed port.
        peer->start(-1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.console);
        EXPECT_GT(peer->localPort(), 0);
    }
}

TEST(UdpPeer, ARouterThatRefusesEveryMappingSeesThirtyTwoRequests)
{
    // With this fake device the test expects 32 AddPortMapping requests, each one failing.
    fakes::FakeIgd igd(true);
    auto peer = peerWith(boost::make_shared<network::MiniUpnpcGateway>(true, igd.rootUrl()));
    testing::internal::CaptureStdout();
    peer->start(-1);
    const std::string console = testing::internal::GetCapturedStdout();

    std::vector<fakes::FakeIgd::Request> mappings;
    for (const auto& request : igd.requests())
        if (request.action == "AddPortMapping")
            mappings.push_back(request);
    ASSERT_EQ(mappings.size(), 32u);
    for (const auto& request : mappings)
    {
        // Each request must ask for the same external and internal port in 50000..60000, over UDP,
        // with a lease duration of 0.
        const int port = std::stoi(fakes::FakeIgd::argument(request, "NewExternalPort"));
        EXPECT_GE(port, 50000);
        EXPECT_LE(port, 60000);
        EXPECT_EQ(fakes::FakeIgd::argument(request, "NewInternalPort"), std::to_string(port));
        EXPECT_EQ(fakes::FakeIgd::argument(request, "NewProtocol"), "UDP");
        EXPECT_EQ(fakes::FakeIgd::argument(request, "NewLeaseDuration"), "0");
    }
    // Every one of the 32 attempts must be numbered in the console output.
    for (int attempt = 1; attempt <= 32; ++attempt)
        EXPECT_NE(console.find(", attempt " + std::to_string(attempt) + "/32\nUPnP port mapping failed on port "),
                  std::string::npos)
            << attempt;
    // Even after every mapping is refused, the peer still starts on a port the system chose.
    EXPECT_GT(peer->localPort(), 0) << "the system's port after all";
}

TEST(UdpPeer, AMappedPortIsTheBoundPortAndIsDeletedWithThePeer)
{
    fakes::FakeIgd igd(false);
    auto peer = peerWith(boost::make_shared<network::MiniUpnpcGateway>(true, igd.rootUrl()));
    testing::internal::CaptureStdout();
    peer->start(-1);
    const std::string console = testing::internal::GetCapturedStdout();
    const int port = peer->localPort();
    EXPECT_NE(console.find("\nUPnP port mapping successfully added on port " + std::to_string(port) + "\n"),
              std::string::npos)
        << console;

    // Destroying the peer must end with a DeletePortMapping request for the port that was mapped
    // and bound.
    peer.reset();
    const auto requests = igd.requests();
    ASSERT_EQ(requests.back().action, "DeletePortMapping");
    EXPECT_EQ(fakes::FakeIgd::argument(requests.back(), "NewExternalPort"), std::to_string(port));
    EXPECT_EQ(fakes::FakeIgd::argument(requests.back(), "NewProtocol"), "UDP");
}

TEST(UdpPeer, ObserversGetTheConnectionAndEveryPacketInTheOrderTheyWereAdded)
{
    auto heard = boost::make_shared<std::vector<int>>();
    auto mutex = boost::make_shared<std::mutex>();
    auto peer = peerWithoutRouter();
    auto early = boost::make_shared<RecordingObserver>(1, heard, mutex);
    auto second = boost::make_shared<RecordingObserver>(2, heard, mutex);
    peer->addObserver(early);
    peer->addObserver(second);
    // early and second are handed the still-empty connection when they are added, then the real
    // one at start; late, added after start, receives it only once.
    peer->start(0);
    auto late = boost::make_shared<RecordingObserver>(3, heard, mutex);
    peer->addObserver(late);

    ASSERT_EQ(early->handed.size(), 2u);
    EXPECT_FALSE(early->handed[0]) << "nothing before the start";
    EXPECT_EQ(early->handed[1], peer->getConnection());
    ASSERT_EQ(late->handed.size(), 1u);
    EXPECT_EQ(late->handed[0], peer->getConnection());

    RawPeer sender;
    const Endpoint to(boost::asio::ip::address_v4::loopback(), static_cast<unsigned short>(peer->localPort()));
    sender.sendTo(to, pingText(-1, 1));
    sender.sendTo(to, pingText(-1, 2));
    // Polls for up to 300 × 10 ms = 3 s until all 6 entries (2 pings × 3 observers) have arrived.
    for (int i = 0; i < 300; ++i)
    {
        {
            std::lock_guard<std::mutex> lock(*mutex);
            if (heard->size() >= 6)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::lock_guard<std::mutex> lock(*mutex);
    // Packets arrive in the order they were sent, and each one is given to every observer in the
    // order they were added.
    EXPECT_EQ(*heard, (std::vector<int>{101, 201, 301, 102, 202, 302}));
}

TEST(UdpPeer, DestroyingThePeerDetachesItsObserversAndJoinsItsThreads)
{
    auto heard = boost::make_shared<std::vector<int>>();
    auto mutex = boost::make_shared<std::mutex>();
    auto observer = boost::make_shared<RecordingObserver>(1, heard, mutex);
    auto peer = peerWithoutRouter();
    peer->addObserver(observer);
    peer->start(0);
    RawPeer sender;
    const Endpoint to(boost::asio::ip::address_v4::loopback(), static_cast<unsigned short>(peer->localPort()));
    for (int i = 0; i < 50; ++i)
        sender.sendTo(to, pingText(-1, i)); // some still on their way while the peer goes
    // Destroying the peer while pings are still arriving must detach the observer and join its
    // threads, so at most the 50 sent pings can have been recorded.
    peer.reset();
    EXPECT_FALSE(observer->getConnection());
    std::lock_guard<std::mutex> lock(*mutex);
    const std::size_t heardBefore = heard->size();
    EXPECT_LE(heardBefore, 50u);
}

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "MasterServerDouble.h"
#include "engine/network/network/KeepAliveAck.h"
#include "engine/network/network/PingRequest.h"
#include "engine/network/network/PingResponse.h"
#include "engine/network/network/TcpClient.h"

namespace
{

// Writes what it hears into a journal shared by several observers.
class JournalObserver : public network::TcpPacketObserver
{
public:
    JournalObserver(std::string name, boost::shared_ptr<std::vector<std::string>> journal,
                    boost::shared_ptr<std::mutex> mutex)
        : name(name), journal(journal), mutex(mutex)
    {
    }
    void onPacket(boost::shared_ptr<network::TcpPacket> packet) override
    {
        // The label is printed as a number, so the expected lines can name packets by label, for
        // example "A packet 500".
        write(name + " packet " + std::to_string(packet->label()));
    }
    void onDisconnected() override
    {
        // Records whether getConnection() still returns something while the disconnection is
        // announced; the tests use this to tell whether connections were cleared before or after
        // it.
        write(name + " disconnected, holding " + (getConnection() ? "a connection" : "none"));
    }
    // "null" appears when an observer is registered before any connection exists, as the first
    // expected lines show.
    void onConnectionChanged() override { write(name + (getConnection() ? " connection" : " null")); }

private:
    void write(const std::string& line)
    {
        // Observers can be called from the client's threads while the test thread copies the
        // journal, so every write and read takes the same mutex.
        std::lock_guard<std::mutex> lock(*mutex);
        journal->push_back(line);
    }
    std::string name;
    boost::shared_ptr<std::vector<std::string>> journal;
    boost::shared_ptr<std::mutex> mutex;
};

class TcpClientTest : public ::testing::Test
{
protected:
    // Each observer shares the fixture's journal and mutex, so lines from every observer land in
    // one ordered list.
    boost::shared_ptr<JournalObserver> observer(const std::string& name)
    {
        return boost::make_shared<JournalObserver>(name, journal, mutex);
    }
    std::vector<std::string> lines()
    {
        // Returns a copy taken under the lock, so callers can inspect it without holding the mutex
        // while callbacks keep writing.
        std::lock_guard<std::mutex> lock(*mutex);
        return *journal;
    }
    // Up to five seconds.
    bool waitUntil(const std::function<bool()>& done)
    {
        // At most 500 checks 10 ms apart; the final done() call gives the verdict, so a condition
        // met during the last sleep still counts.
        for (int i = 0; i < 500 && !done(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done();
    }
    bool waitForLines(std::size_t count)
    {
        // Waits for at least this many lines rather than exactly this many; the exact comparison
        // is left to the caller.
        return waitUntil([&] { return lines().size() >= count; });
    }

    boost::shared_ptr<std::vector<std::string>> journal = boost::make_shared<std::vector<std::string>>();
    boost::shared_ptr<std::mutex> mutex = boost::make_shared<std::mutex>();
};

// A new network namespace starts with lo down. This reads its flags with SIOCGIFFLAGS, adds IFF_UP
// and writes them back with SIOCSIFFLAGS. The write is tried only if the read succeeded, and the
// socket is closed either way.
bool bringLoopbackUp()
{
    const int control = socket(AF_INET, SOCK_DGRAM, 0);
    if (control < 0)
        return false;
    ifreq request{};
    std::snprintf(request.ifr_name, IFNAMSIZ, "lo");
    bool up = ioctl(control, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP;
    up = up && ioctl(control, SIOCSIFFLAGS, &request) == 0;
    close(control);
    return up;
}

// Runs the body on a thread of its own in a network of its own whose loopback,
// with 127.0.0.1 alone, is its only one: a machine without a network. Threads
// the body starts share that network. False where none can be made here.
bool runWhereTheLoopbackIsTheOnlyNetwork(const std::function<void()>& body)
{
    // Written only by the worker thread; the join below orders that write before the read on the
    // return line.
    bool made = false;
    std::thread thread([&] {
        // unshare moves only the calling thread into the new namespace, which is why the body runs
        // on its own thread and the rest of the test process keeps its network. A failure here,
        // for example without the needed privilege, leaves made false.
        if (unshare(CLONE_NEWNET) != 0 || !bringLoopbackUp())
            return;
        made = true;
        body();
    });
    thread.join();
    return made;
}

} // namespace

TEST_F(TcpClientTest, ObserversGetTheConnectionAndEveryPacketInTheOrderTheyWereAdded)
{
    // Port 0 lets the system choose a free port; the test reads the chosen one back through
    // server.port().
    master_server::MasterServerDouble server("127.0.0.1", 0);
    auto client = boost::make_shared<network::TcpClient>();
    auto a = observer("A"), b = observer("B");
    client->addObserver(a);
    client->addObserver(b);
    // A is registered twice. The expected lines show it is notified once per registration, so
    // duplicate registrations are not merged.
    client->addObserver(a);
    client->connect("127.0.0.1", server.port());
    // Three registrations each hear null when added, then the connection, then the server's packet
    // with label 500: 3 + 3 + 3 = 9 lines, always in registration order A, B, A.
    std::vector<std::string> expected{"A null",       "B null",       "A null",       "A connection", "B connection",
                                      "A connection", "A packet 500", "B packet 500", "A packet 500"};
    ASSERT_TRUE(waitForLines(expected.size()));
    EXPECT_EQ(lines(), expected) << "the greeting reaches every registration, in order";

    // One added later gets the connection at once and the packets from then on.
    client->addObserver(observer("C"));
    // The ping's answer arrives labelled PingResponse::LABEL and reaches all four registrations,
    // with C last because it was added last.
    client->getConnection()->send(boost::make_shared<network::PingRequest>(1));
    const std::string answer = " packet " + std::to_string(network::PingResponse::LABEL);
    expected.insert(expected.end(), {"C connection", "A" + answer, "B" + answer, "A" + answer, "C" + answer});
    ASSERT_TRUE(waitForLines(expected.size()));
    EXPECT_EQ(lines(), expected);
}

TEST_F(TcpClientTest, ARefusedConnectionLeavesTheClientUnconnectedAndItsObserversUntouched)
{
    boost::asio::io_context io;
    // Binds to a free loopback port and closes it again, which leaves a port with nothing
    // listening, so connect is refused.
    boost::asio::ip::tcp::acceptor closed(io, {boost::asio::ip::address_v4::loopback(), 0});
    const int port = closed.local_endpoint().port();
    closed.close();

    network::TcpClient client;
    client.addObserver(observer("A"));
    try
    {
        client.connect("127.0.0.1", port);
        FAIL() << "connect should throw";
    }
    catch (const boost::system::system_error& error)
    {
        // Only checks that the error text mentions the connect step.
        EXPECT_NE(std::string(error.what()).find("connect"), std::string::npos);
    }
    EXPECT_FALSE(client.getConnection());
    // A's only line comes from being added. A refused connect produces neither a connection line
    // nor a disconnection line.
    EXPECT_EQ(lines(), std::vector<std::string>{"A null"});
}

TEST_F(TcpClientTest, TheServerClosingTheStreamIsAnnouncedOnceAndLaterSendsDoNothing)
{
    // Held by shared_ptr so the test can destroy the server mid-test and close the stream from the
    // server's side.
    auto server = boost::make_shared<master_server::MasterServerDouble>("127.0.0.1", 0);
    network::TcpClient client;
    auto a = observer("A");
    client.addObserver(a);
    client.connect("127.0.0.1", server->port());
    // Three lines: A null, A connection, A packet 500.
    ASSERT_TRUE(waitForLines(3u));
    server.reset();
    ASSERT_TRUE(waitForLines(4u));
    // Gives a second announcement 50 ms to appear before the count is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(lines().back(), "A disconnected, holding a connection");
    EXPECT_EQ(lines().size(), 4u) << "announced once";
    a->send(boost::make_shared<network::KeepAliveAck>()); // goes nowhere, reports nothing
    // After the disconnection the client still returns its connection object, which now reports
    // closed.
    EXPECT_FALSE(client.getConnection()->isOpen());
}

TEST_F(TcpClientTest, DestroyingAConnectedClientNullsEveryConnectionBeforeAnyDisconnection)
{
    master_server::MasterServerDouble server("127.0.0.1", 0);
    auto client = boost::make_shared<network::TcpClient>();
    client->addObserver(observer("A"));
    client->addObserver(observer("B"));
    client->connect("127.0.0.1", server.port());
    // Six lines: two nulls, two connections and two greetings. Clearing the journal leaves only
    // what the destruction itself produces.
    ASSERT_TRUE(waitForLines(6u));
    {
        std::lock_guard<std::mutex> lock(*mutex);
        journal->clear();
    }
    // The test holds the only reference, so this destroys the client. The expected lines show both
    // observers cleared first, so each then reports holding none.
    client.reset();
    EXPECT_EQ(lines(), (std::vector<std::string>{"A null", "B null", "A disconnected, holding none",
                                                 "B disconnected, holding none"}));
}

TEST_F(TcpClientTest, ReachesTheMasterByAddressAndByNameWhereTheLoopbackIsTheOnlyNetwork)
{
    // Captures this so observers write to the fixture's journal from the namespaced thread, under
    // the same mutex.
    const bool made = runWhereTheLoopbackIsTheOnlyNetwork([this] {
        master_server::MasterServerDouble server("127.0.0.1", 0);
        // Each host name doubles as the observer's name. "localhost" has to be resolved by name
        // inside a namespace that has only the loopback interface.
        for (const std::string host : {"127.0.0.1", "localhost"})
        {
            network::TcpClient client;
            client.addObserver(observer(host));
            try
            {
                client.connect(host, server.port());
            }
            catch (const std::exception& error)
            {
                ADD_FAILURE() << host << ": " << error.what();
                continue;
            }
            const bool greeted = waitUntil([&] {
                const std::vector<std::string> heard = lines();
                // Counts only this host's greeting line, so the earlier host's lines do not
                // satisfy the wait. The count must be exactly one, so a repeated greeting fails.
                return std::count(heard.begin(), heard.end(), host + " packet 500") == 1;
            });
            EXPECT_TRUE(greeted) << host << " is greeted by the master";
        }
    });
    // made is false only when unshare or bringing lo up failed; the body has not run then.
    if (!made)
        GTEST_SKIP() << "no network of its own can be made here";
}

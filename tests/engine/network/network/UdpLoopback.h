#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/make_shared.hpp>
#include <boost/optional.hpp>
#include <sys/socket.h>
#include <sys/time.h>

#include "engine/core/steam/NoSteamApi.h"
#include "engine/network/network/AsioUdpPacket.h"
#include "engine/network/network/PingRequest.h"
#include "engine/network/network/UdpConnection.h"

namespace loopback
{

typedef boost::asio::ip::udp::socket Socket;
typedef boost::asio::ip::udp::endpoint Endpoint;

inline boost::shared_ptr<Socket> openSocket(boost::asio::io_context& io)
{
    auto socket = boost::make_shared<Socket>(io, Endpoint(boost::asio::ip::address_v4::loopback(), 0));
    return socket;
}

// Collects what a connection delivers.
class Inbox
{
public:
    void add(boost::shared_ptr<network::UdpPacket> packet)
    {
        std::lock_guard<std::mutex> lock(mutex);
        packets.push_back(packet);
        changed.notify_all();
    }
    // Waits until at least count packets arrived or the time ran out.
    std::size_t waitFor(std::size_t count, int milliseconds = 3000)
    {
        waitUntil([count](const auto& packets) { return packets.size() >= count; }, milliseconds);
        return size();
    }
    // Waits until the packets so far satisfy the test or the time ran out.
    template <class Test>
    bool waitUntil(Test test, int milliseconds = 3000)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return test(packets); });
    }
    std::vector<boost::shared_ptr<network::UdpPacket>> snapshot()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return packets;
    }
    std::size_t size()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return packets.size();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<boost::shared_ptr<network::UdpPacket>> packets;
};

// An I/O thread for the connections under test. The connections are released
// with the I/O service, which holds their outstanding operations.
class IoThread
{
public:
    IoThread() : work(boost::asio::make_work_guard(io)), thread([this] { io.run(); }) {}
    ~IoThread()
    {
        work.reset();
        io.stop();
        thread.join();
    }
    boost::asio::io_context io;

private:
    boost::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work;
    std::thread thread;
};

// A started connection on 127.0.0.1 that files what it receives.
struct Peer
{
    explicit Peer(boost::asio::io_context& io)
        : socket(openSocket(io)),
          connection(new network::UdpConnection(socket, boost::make_shared<steam::NoSteamApi>())),
          inbox(boost::make_shared<Inbox>())
    {
        auto box = inbox;
        connection->connectPacketReceived([box](boost::shared_ptr<network::UdpPacket> packet) { box->add(packet); });
        connection->start();
    }
    boost::shared_ptr<network::AsioUdpAddress> address() const
    {
        return boost::make_shared<network::AsioUdpAddress>(socket->local_endpoint());
    }

    boost::shared_ptr<Socket> socket;
    boost::shared_ptr<network::UdpConnection> connection;
    boost::shared_ptr<Inbox> inbox;
};

// A bare socket that writes packet texts by hand and reads what comes back.
class RawPeer
{
public:
    RawPeer() : socket(io, Endpoint(boost::asio::ip::address_v4::loopback(), 0))
    {
        timeval timeout{0, 300000};
        setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }
    Endpoint endpoint() const { return socket.local_endpoint(); }
    void sendTo(const Endpoint& to, const std::string& text) { socket.send_to(boost::asio::buffer(text), to); }
    // "" when nothing came within the timeout.
    std::string receive()
    {
        // Straight to the system: asio would wait on past the timeout.
        char buffer[2048];
        const ssize_t size = ::recv(socket.native_handle(), buffer, sizeof buffer, 0);
        return size < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(size));
    }

private:
    boost::asio::io_context io;
    Socket socket;
};

// The text of a ping packet with the given id.
inline std::string pingText(int id, int value, int label = network::PingRequest::LABEL)
{
    network::AsioUdpPacket packet(boost::make_shared<network::AsioUdpAddress>());
    packet.build(boost::make_shared<network::PingRequest>(value));
    return std::to_string(label) + " " + std::to_string(id) + " " + packet.payload();
}

inline int pingValue(const network::Packet& packet)
{
    auto request = boost::make_shared<network::PingRequest>();
    return packet.buildInto(request) ? request->value : -999;
}

} // namespace loopback

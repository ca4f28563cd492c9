#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>

#include <benchmark/benchmark.h>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/make_shared.hpp>
#include <boost/optional.hpp>
#include <enet/enet.h>

#include "engine/core/steam/NoSteamApi.h"
#include "engine/network/network/PingRequest.h"
#include "engine/network/network/PingResponse.h"
#include "engine/network/network/UdpConnection.h"

// Reliable round trips on 127.0.0.1: a ping answered at once by the other
// side, which must come back before the next one goes. Our transport and ENet
// make the same exchange in the same run; a round trip's time is about twice
// the one-way delivery latency.

namespace
{

typedef boost::asio::ip::udp::socket Socket;

// Round trips per second, and half a round trip as the delivery latency.
void report(benchmark::State& state, std::chrono::steady_clock::time_point start)
{
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["round_trips_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()) / seconds);
    state.counters["latency_us"] = benchmark::Counter(seconds * 1e6 / static_cast<double>(state.iterations()) / 2);
}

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

boost::shared_ptr<network::UdpConnection> openConnection(boost::asio::io_context& io,
                                                         boost::shared_ptr<network::AsioUdpAddress>& address)
{
    auto socket = boost::make_shared<Socket>(io, Socket::endpoint_type(boost::asio::ip::address_v4::loopback(), 0));
    address = boost::make_shared<network::AsioUdpAddress>(socket->local_endpoint());
    return boost::shared_ptr<network::UdpConnection>(
        new network::UdpConnection(socket, boost::make_shared<steam::NoSteamApi>()));
}

void BM_OmbrixReliableRoundTrip(benchmark::State& state)
{
    // Declared before the I/O thread, which is joined first: a delivery may
    // still be waking the waiter when the last round trip is counted.
    std::mutex mutex;
    std::condition_variable answered;
    int lastAnswer = -1;
    IoThread ioThread;
    boost::shared_ptr<network::AsioUdpAddress> askerAddress, answererAddress;
    auto asker = openConnection(ioThread.io, askerAddress);
    auto answerer = openConnection(ioThread.io, answererAddress);
    network::UdpConnection* answering = answerer.get();
    answerer->connectPacketReceived([answering, askerAddress](boost::shared_ptr<network::UdpPacket> packet) {
        auto request = boost::make_shared<network::PingRequest>();
        if (packet->label() == network::PingRequest::LABEL && packet->buildInto(request))
            answering->send(boost::make_shared<network::PingResponse>(request), askerAddress, true);
    });
    asker->connectPacketReceived([&](boost::shared_ptr<network::UdpPacket> packet) {
        auto response = boost::make_shared<network::PingResponse>();
        if (packet->label() != network::PingResponse::LABEL || !packet->buildInto(response))
            return;
        {
            std::lock_guard<std::mutex> lock(mutex);
            lastAnswer = response->value;
        }
        // Woken outside the lock, so the waiter does not wake only to wait for it.
        answered.notify_one();
    });
    asker->start();
    answerer->start();

    int value = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        asker->send(boost::make_shared<network::PingRequest>(value), answererAddress, true);
        std::unique_lock<std::mutex> lock(mutex);
        answered.wait(lock, [&] { return lastAnswer == value; });
        ++value;
    }
    report(state, start);
    asker.reset();
    answerer.reset();
}
BENCHMARK(BM_OmbrixReliableRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The same exchange over ENet: each side services its own host on its own thread.
void BM_EnetReliableRoundTrip(benchmark::State& state)
{
    enet_initialize();
    ENetAddress serverAddress;
    enet_address_set_host(&serverAddress, "127.0.0.1");
    serverAddress.port = 0;
    ENetHost* server = enet_host_create(&serverAddress, 1, 1, 0, 0);
    enet_socket_get_address(server->socket, &serverAddress);
    ENetHost* client = enet_host_create(nullptr, 1, 1, 0, 0);
    ENetPeer* peer = enet_host_connect(client, &serverAddress, 1, 0);

    std::atomic<bool> running{true};
    std::thread serverThread([&] {
        ENetEvent event;
        while (running)
            while (enet_host_service(server, &event, 1) > 0)
                if (event.type == ENET_EVENT_TYPE_RECEIVE)
                {
                    ENetPacket* answer =
                        enet_packet_create(event.packet->data, event.packet->dataLength, ENET_PACKET_FLAG_RELIABLE);
                    enet_peer_send(event.peer, 0, answer);
                    enet_packet_destroy(event.packet);
                    enet_host_flush(server);
                }
    });
    ENetEvent event;
    while (enet_host_service(client, &event, 1000) > 0 && event.type != ENET_EVENT_TYPE_CONNECT)
    {
    }

    std::int32_t value = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        enet_peer_send(peer, 0, enet_packet_create(&value, sizeof value, ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(client);
        bool back = false;
        while (!back && enet_host_service(client, &event, 1) >= 0)
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
            {
                // The answer is read and matched, as our side matches its own.
                std::int32_t answer = -1;
                if (event.packet->dataLength == sizeof answer)
                    std::memcpy(&answer, event.packet->data, sizeof answer);
                back = answer == value;
                enet_packet_destroy(event.packet);
            }
        ++value;
    }
    report(state, start);
    running = false;
    serverThread.join();
    enet_peer_reset(peer);
    enet_host_destroy(client);
    enet_host_destroy(server);
    enet_deinitialize();
}
BENCHMARK(BM_EnetReliableRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

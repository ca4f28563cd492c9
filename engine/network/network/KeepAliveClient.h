#pragma once

#include <atomic>

#include <boost/shared_ptr.hpp>
#include <boost/thread/thread.hpp>

#include "engine/network/network/TcpPacketObserver.h"
#include "engine/network/network/UdpPacketObserver.h"

namespace network
{

// Keeps the master server hearing from this player: a keep-alive over TCP every
// TCP interval and a reliable one over UDP every UDP interval, each counted in
// whole ticks on a thread of its own. Packets to it are ignored.
class KeepAliveClient : public TcpPacketObserver, public UdpPacketObserver
{
public:
    static constexpr float TICK_MS = 1000.0f;

    // Intervals in seconds; a tick stands for one second whatever tickMs says.
    KeepAliveClient(boost::shared_ptr<UdpAddress> address, float tcpInterval, float udpInterval,
                    float tickMs = TICK_MS);
    ~KeepAliveClient() override;

    void onPacket(boost::shared_ptr<TcpPacket> packet) override;
    void onPacket(boost::shared_ptr<UdpPacket> packet) override;

    // One tick of a loop: counts a second and tells whether a keep-alive is due.
    static bool tick(float& counter, float interval);

private:
    void tcpLoop();
    void udpLoop();
    template <class Send>
    void loop(float interval, Send send);

    boost::shared_ptr<UdpAddress> address;
    float tcpInterval;
    float udpInterval;
    float tickMs;
    std::atomic<bool> running{true};
    boost::shared_ptr<boost::thread> tcpThread;
    boost::shared_ptr<boost::thread> udpThread;
};

} // namespace network

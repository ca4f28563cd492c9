/*
 * Runs two threads that sleep one tick at a time, count ticks against their interval and send a
 * keep-alive when one is due: over TCP on one, reliably over UDP to the stored address on the
 * other. The destructor stops both through the shared running flag.
 */
#include "engine/network/network/KeepAliveClient.h"

#include <iostream>

#include "engine/core/boost_wrapper/Sleep.h"
#include "engine/network/network/KeepAliveAck.h"

namespace network
{

KeepAliveClient::KeepAliveClient(boost::shared_ptr<UdpAddress> address, float tcpInterval, float udpInterval,
                                 float tickMs)
    : address(address), tcpInterval(tcpInterval), udpInterval(udpInterval), tickMs(tickMs)
{
    // The threads start last, after every field they read has been set.
    tcpThread.reset(new boost::thread([this] { tcpLoop(); }));
    udpThread.reset(new boost::thread([this] { udpLoop(); }));
}

KeepAliveClient::~KeepAliveClient()
{
    // Each loop checks the flag once per tick, so each join may wait up to tickMs.
    running = false;
    tcpThread->join();
    udpThread->join();
}

void KeepAliveClient::onPacket(boost::shared_ptr<TcpPacket> /*packet*/)
{
}

void KeepAliveClient::onPacket(boost::shared_ptr<UdpPacket> /*packet*/)
{
}

bool KeepAliveClient::tick(float& counter, float interval)
{
    counter += 1.0f;
    // Strictly greater: with interval 2 the counter reads 1, 2, 3, so the first send comes on the
    // third tick and leaves 1 behind.
    if (!(counter > interval))
        return false;
    // The remainder of a fractional interval carries over.
    counter -= interval;
    return true;
}

void KeepAliveClient::tcpLoop()
{
    loop(tcpInterval, [this] { TcpPacketObserver::send(boost::shared_ptr<KeepAliveAck>(new KeepAliveAck())); });
}

void KeepAliveClient::udpLoop()
{
    loop(udpInterval,
         [this] { UdpPacketObserver::send(boost::shared_ptr<KeepAliveAck>(new KeepAliveAck()), address, true); });
}

template <class Send>
void KeepAliveClient::loop(float interval, Send send)
{
    float counter = 0.0f;
    while (running)
    {
        boost_wrapper::sleep(tickMs, boost_wrapper::MILLISECONDS);
        if (!tick(counter, interval))
            continue;
        // A failed send must not end the thread; the next one may get through.
        try
        {
            send();
        }
        catch (const std::exception& error)
        {
            std::cout << "\nKeep-alive not sent: " << error.what() << std::flush;
        }
    }
}

} // namespace network

#include "engine/network/network/UdpConnection.h"

#include "engine/network/network/TimedLock.h"

namespace network
{

UdpConnection::UdpConnection(boost::shared_ptr<Socket> socket)
    : AsioUdpConnectionHandler(socket), mutex(new boost::timed_mutex())
{
}

UdpConnection::UdpConnection(boost::shared_ptr<Socket> socket, boost::shared_ptr<steam::SteamApi> steamApi)
    : AsioUdpConnectionHandler(socket), SteamUdpConnectionHandler(steamApi), mutex(new boost::timed_mutex())
{
}

UdpConnection::~UdpConnection()
{
    // The signal goes before the bases: the Steam read thread must not be
    // delivering into it. Plain-UDP deliveries hold this object alive, so none
    // can be under way here.
    stopReading();
}

void UdpConnection::start()
{
    AsioUdpConnectionHandler::start();
    startReading();
}

void UdpConnection::connectPacketReceived(const PacketSignal::slot_type& slot)
{
    TimedLock lock(mutex);
    if (lock.ownsLock())
        packetReceived.connect(slot);
}

void UdpConnection::onAsioPacket(boost::shared_ptr<AsioUdpPacket> packet)
{
    emitPacket(packet);
}

void UdpConnection::onSteamPacket(boost::shared_ptr<SteamUdpPacket> packet)
{
    emitPacket(packet);
}

void UdpConnection::emitPacket(boost::shared_ptr<UdpPacket> packet)
{
    TimedLock lock(mutex);
    if (lock.ownsLock())
        packetReceived(packet);
}

} // namespace network

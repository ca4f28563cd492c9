#pragma once

#include <boost/pointer_cast.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>
#include <boost/thread/mutex.hpp>

#include "engine/core/utils/PointerMap.h"
#include "engine/network/network/AsioUdpConnectionHandler.h"
#include "engine/network/network/SteamUdpConnectionHandler.h"
#include "engine/network/network/UdpAddress.h"

namespace network
{

// The one UDP connection: plain UDP and Steam at once. A send goes over the
// transport of its address's kind; packets of both arrive through one signal,
// one at a time.
class UdpConnection : public AsioUdpConnectionHandler, public SteamUdpConnectionHandler
{
public:
    typedef boost::signals2::signal<void(boost::shared_ptr<UdpPacket>)> PacketSignal;

    // Over the process's Steam service.
    explicit UdpConnection(boost::shared_ptr<Socket> socket);
    UdpConnection(boost::shared_ptr<Socket> socket, boost::shared_ptr<steam::SteamApi> steamApi);
    ~UdpConnection() override;

    void start();
    void connectPacketReceived(const PacketSignal::slot_type& slot);

    void onAsioPacket(boost::shared_ptr<AsioUdpPacket> packet) override;
    void onSteamPacket(boost::shared_ptr<SteamUdpPacket> packet) override;

    // Sends nothing to an empty or invalid address.
    template <class T>
    void send(boost::shared_ptr<T> message, boost::shared_ptr<UdpAddress> address, bool reliable);
    template <class T>
    void sendToAll(boost::shared_ptr<T> message, utils::PointerMap<int, UdpAddress>& peers, bool reliable);

private:
    void emitPacket(boost::shared_ptr<UdpPacket> packet);

    PacketSignal packetReceived;
    boost::shared_ptr<boost::timed_mutex> mutex;
};

template <class T>
void UdpConnection::send(boost::shared_ptr<T> message, boost::shared_ptr<UdpAddress> address, bool reliable)
{
    if (!address || !address->isValid())
        return;
    switch (address->kind())
    {
    case UdpAddress::ASIO_KIND:
        AsioUdpConnectionHandler::send(message, boost::static_pointer_cast<AsioUdpAddress>(address), reliable);
        break;
    case UdpAddress::STEAM_KIND:
        SteamUdpConnectionHandler::send(message, boost::static_pointer_cast<SteamUdpAddress>(address), reliable);
        break;
    default:
        break;
    }
}

template <class T>
void UdpConnection::sendToAll(boost::shared_ptr<T> message, utils::PointerMap<int, UdpAddress>& peers,
                              bool reliable)
{
    for (auto& entry : peers)
        send(message, boost::shared_ptr<UdpAddress>(entry.second), reliable);
}

} // namespace network

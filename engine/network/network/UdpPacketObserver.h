#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/core/utils/PointerMap.h"
#include "engine/network/network/UdpAddress.h"
#include "engine/network/network/UdpConnection.h"
#include "engine/network/network/UdpPacket.h"

namespace network
{

// Listens to every UDP packet, plain or Steam, and sends through the UDP
// connection. Without a connection it hears and sends nothing.
class UdpPacketObserver
{
public:
    virtual void onPacket(boost::shared_ptr<UdpPacket> packet) = 0;
    virtual ~UdpPacketObserver() = default;
    virtual void onConnectionChanged() {}

    // Called by the transport's owner, also from other threads than senders'.
    void setConnection(boost::shared_ptr<UdpConnection> newConnection);
    boost::shared_ptr<UdpConnection> getConnection() const;

    template <class T>
    void send(boost::shared_ptr<T> record, boost::shared_ptr<UdpAddress> address, bool reliable)
    {
        if (boost::shared_ptr<UdpConnection> held = getConnection())
            held->send(record, address, reliable);
    }
    template <class T>
    void sendToAll(boost::shared_ptr<T> record, utils::PointerMap<int, UdpAddress>& peers, bool reliable)
    {
        if (boost::shared_ptr<UdpConnection> held = getConnection())
            held->sendToAll(record, peers, reliable);
    }

private:
    boost::shared_ptr<UdpConnection> connection;
};

} // namespace network

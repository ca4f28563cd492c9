#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/network/network/TcpConnection.h"
#include "engine/network/network/TcpPacket.h"

namespace network
{

// Listens to the master server's TCP stream and sends over it. Without a
// connection it hears and sends nothing.
class TcpPacketObserver
{
public:
    virtual void onPacket(boost::shared_ptr<TcpPacket> packet) = 0;
    virtual void extraHook() {}
    virtual void onDisconnected() {}
    virtual ~TcpPacketObserver() = default;
    virtual void onConnectionChanged() {}

    // Called by the transport's owner, also from other threads than senders'.
    void setConnection(boost::shared_ptr<TcpConnection> newConnection);
    boost::shared_ptr<TcpConnection> getConnection() const;
    // Only while a connection is held.
    int connectionId() const { return getConnection()->getId(); }

    template <class T>
    void send(boost::shared_ptr<T> record)
    {
        if (boost::shared_ptr<TcpConnection> held = getConnection())
            held->send(record);
    }

private:
    boost::shared_ptr<TcpConnection> connection;
};

} // namespace network

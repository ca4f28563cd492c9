/*
 * Replaces and reads the observer's connection through atomic shared_ptr operations, so a sender
 * on another thread sees either the old or the new pointer.
 */
#include "engine/network/network/UdpPacketObserver.h"

namespace network
{

void UdpPacketObserver::setConnection(boost::shared_ptr<UdpConnection> newConnection)
{
    boost::atomic_store(&connection, newConnection);
    onConnectionChanged();
}

boost::shared_ptr<UdpConnection> UdpPacketObserver::getConnection() const
{
    return boost::atomic_load(&connection);
}

} // namespace network

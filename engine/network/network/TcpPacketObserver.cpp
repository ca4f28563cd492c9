/*
 * Stores the connection with atomic load and store, so the owner may replace it while senders
 * read.
 */
#include "engine/network/network/TcpPacketObserver.h"

namespace network
{

void TcpPacketObserver::setConnection(boost::shared_ptr<TcpConnection> newConnection)
{
    boost::atomic_store(&connection, newConnection);
    onConnectionChanged();
}

boost::shared_ptr<TcpConnection> TcpPacketObserver::getConnection() const
{
    return boost::atomic_load(&connection);
}

} // namespace network

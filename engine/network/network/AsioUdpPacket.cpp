/*
 * Keeps the peer's concrete address and hands it back upcast for the generic UdpPacket interface.
 */
#include "engine/network/network/AsioUdpPacket.h"

#include "engine/network/network/AsioUdpAddress.h"

namespace network
{

AsioUdpPacket::AsioUdpPacket(boost::shared_ptr<AsioUdpAddress> address) : peer(address) {}

boost::shared_ptr<UdpAddress> AsioUdpPacket::address() const
{
    return peer;
}

} // namespace network

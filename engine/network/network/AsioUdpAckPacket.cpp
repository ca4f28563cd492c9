/*
 * Builds the reply to a reliable packet: same address, same id and the ack label, so the sender
 * drops its pending copy.
 */
#include "engine/network/network/AsioUdpAckPacket.h"

#include <boost/pointer_cast.hpp>

#include "engine/network/network/AsioUdpAddress.h"

namespace network
{

AsioUdpAckPacket::AsioUdpAckPacket(boost::shared_ptr<AsioUdpPacket> acknowledged)
    : AsioUdpPacket(boost::static_pointer_cast<AsioUdpAddress>(acknowledged->address()))
{
    setLabel(ACK_LABEL);
    setId(acknowledged->id());
}

} // namespace network

#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/network/network/AsioUdpPacket.h"

namespace network
{

// Tells a sender that its reliable packet arrived: the packet's id under the
// acknowledgement label, with no payload, going back to where it came from.
class AsioUdpAckPacket : public AsioUdpPacket
{
public:
    explicit AsioUdpAckPacket(boost::shared_ptr<AsioUdpPacket> acknowledged);
};

} // namespace network

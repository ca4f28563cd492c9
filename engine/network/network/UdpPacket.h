#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/network/network/Packet.h"

namespace network
{

class UdpAddress;

// A packet that comes from, or goes to, a UDP peer.
class UdpPacket : public Packet
{
public:
    virtual boost::shared_ptr<UdpAddress> address() const = 0;
};

} // namespace network

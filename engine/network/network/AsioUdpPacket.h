#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/network/network/UdpPacket.h"

namespace network
{

class AsioUdpAddress;

// A packet on the plain UDP socket.
class AsioUdpPacket : public UdpPacket
{
public:
    static constexpr int ACK_LABEL = -3;

    explicit AsioUdpPacket(boost::shared_ptr<AsioUdpAddress> address);

    boost::shared_ptr<UdpAddress> address() const override;
    // The same address, for comparing without copying the pointer.
    const AsioUdpAddress& peerAddress() const { return *peer; }
    bool isReliable() const { return id() != UNRELIABLE_ID; }
    bool isAck() const { return label() == ACK_LABEL; }

private:
    boost::shared_ptr<AsioUdpAddress> peer;
};

} // namespace network

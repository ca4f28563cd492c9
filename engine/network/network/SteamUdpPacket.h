#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/network/network/UdpPacket.h"

namespace network
{

class SteamUdpAddress;

// A packet over Steam's peer-to-peer networking; it is never reliable itself.
class SteamUdpPacket : public UdpPacket
{
public:
    explicit SteamUdpPacket(boost::shared_ptr<SteamUdpAddress> address);

    boost::shared_ptr<UdpAddress> address() const override;

private:
    boost::shared_ptr<SteamUdpAddress> peer;
};

} // namespace network

/*
 * Keeps the Steam peer address given at construction and returns it as a generic UDP address.
 */
#include "engine/network/network/SteamUdpPacket.h"

#include "engine/network/network/SteamUdpAddress.h"

namespace network
{

SteamUdpPacket::SteamUdpPacket(boost::shared_ptr<SteamUdpAddress> address) : peer(address) {}

boost::shared_ptr<UdpAddress> SteamUdpPacket::address() const
{
    return peer;
}

} // namespace network

/*
 * Compares Steam addresses by id; a null or non-Steam address is never equal.
 */
#include "engine/network/network/SteamUdpAddress.h"

namespace network
{

bool SteamUdpAddress::equals(boost::shared_ptr<UdpAddress> other) const
{
    if (!other || other->kind() != STEAM_KIND)
        return false;
    return steamId == static_cast<const SteamUdpAddress&>(*other).steamId;
}

} // namespace network

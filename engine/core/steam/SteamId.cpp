/*
 * Packs a Steam id from its fields and checks it.
 */
#include "engine/core/steam/SteamId.h"

namespace steam
{

SteamId::SteamId(std::uint32_t accountId, std::uint32_t instance, unsigned accountType, unsigned universe)
    : value(std::uint64_t(accountId) | (std::uint64_t(instance & 0xFFFFF) << 32) |
            (std::uint64_t(accountType & 0xF) << 52) | (std::uint64_t(universe & 0xFF) << 56))
{
}

// The counts are exclusive bounds, so valid types are 1 to 10 and universes 1 to 4.
bool SteamId::isValid() const
{
    const unsigned type = getAccountType();
    const unsigned universe = getUniverse();
    return value != 0 && type > 0 && type < ACCOUNT_TYPE_COUNT && universe > 0 && universe < UNIVERSE_COUNT;
}

} // namespace steam

/*
 * Packs and checks Steam ids in the bit layout the header describes, and builds the id of an
 * ordinary desktop player.
 */
#include "engine/core/steam/CSteamID.h"

namespace steam
{

namespace
{

const std::uint32_t ACCOUNT_TYPE_INDIVIDUAL = 1;
const std::uint32_t ACCOUNT_TYPE_LAST = 10;
const std::uint32_t UNIVERSE_PUBLIC = 1;
const std::uint32_t UNIVERSE_LAST = 4;
const std::uint32_t DESKTOP_INSTANCE = 1;

} // namespace

// Each field is masked to its width before shifting, so a value that is too large loses its high
// bits rather than spilling into the next field.
CSteamID::CSteamID(std::uint32_t accountId, std::uint32_t instance, std::uint32_t accountType,
                   std::uint32_t universe)
    : bits(static_cast<std::uint64_t>(accountId) |
           (static_cast<std::uint64_t>(instance & 0xFFFFF) << 32) |
           (static_cast<std::uint64_t>(accountType & 0xF) << 52) |
           (static_cast<std::uint64_t>(universe & 0xFF) << 56))
{
}

// The account type must be 1 to 10 and the universe 1 to 4.
bool CSteamID::IsValid() const
{
    const std::uint32_t type = GetEAccountType();
    const std::uint32_t universe = GetEUniverse();
    return bits != 0 && type >= 1 && type <= ACCOUNT_TYPE_LAST && universe >= 1 &&
           universe <= UNIVERSE_LAST;
}

CSteamID individualSteamId(std::uint32_t accountId)
{
    return CSteamID(accountId, DESKTOP_INSTANCE, ACCOUNT_TYPE_INDIVIDUAL, UNIVERSE_PUBLIC);
}

} // namespace steam

/*
 * Picks the Steam backend from two environment variables.
 */
#include "engine/core/steam/SteamApi.h"

#include <cstdlib>
#include <string>

#include "engine/core/steam/LocalSteamApi.h"
#include "engine/core/steam/NoSteamApi.h"

namespace steam
{

boost::shared_ptr<SteamApi> SteamApi::fromEnvironment()
{
    const char* folder = std::getenv("OMBRIX_STEAM_LOCAL");
    const char* user = std::getenv("OMBRIX_STEAM_USER");
    if (folder && user)
    {
        char* end = nullptr;
        const unsigned long accountId = std::strtoul(user, &end, 10);
        // strtoul must read the whole user text in base 10, and the result must be non-zero and
        // fit 32 bits; "12x" or "0" falls back to no Steam.
        if (*user && *end == '\0' && accountId > 0 && accountId <= 0xFFFFFFFFul)
            return boost::shared_ptr<SteamApi>(
                new LocalSteamApi(folder, static_cast<std::uint32_t>(accountId)));
    }
    return boost::shared_ptr<SteamApi>(new NoSteamApi());
}

} // namespace steam

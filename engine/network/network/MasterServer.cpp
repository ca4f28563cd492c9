/*
 * Reads the master server's host and port from the environment, falling back to the defaults.
 */
#include "engine/network/network/MasterServer.h"

#include <cstdlib>

namespace network
{

std::string MasterServer::host()
{
    const char* host = std::getenv("OMBRIX_MASTER_HOST");
    return host && *host ? host : DEFAULT_HOST;
}

int MasterServer::port()
{
    const char* text = std::getenv("OMBRIX_MASTER_PORT");
    if (!text || !*text)
        return DEFAULT_PORT;
    char* end = nullptr;
    const long port = std::strtol(text, &end, 10);
    // The whole text must be digits in 1 to 65535: "8080x" or "70000" gives the default.
    return *end == '\0' && port > 0 && port <= 65535 ? static_cast<int>(port) : DEFAULT_PORT;
}

} // namespace network

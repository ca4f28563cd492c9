#pragma once

#include <string>

namespace network
{

// Where the master server listens: build defaults that OMBRIX_MASTER_HOST and
// OMBRIX_MASTER_PORT override.
class MasterServer
{
public:
    static constexpr const char* DEFAULT_HOST = "localhost";
    static constexpr int DEFAULT_PORT = 55444;

    static std::string host();
    // The default when the variable is not a port number.
    static int port();
};

} // namespace network

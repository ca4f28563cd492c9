/*
 * Converts an IPv4 address between dotted text, four bytes and a packed int, with the first number
 * in the lowest byte.
 */
#include "engine/network/network/Ipv4Address.h"

#include <stdexcept>
#include <vector>

#include <boost/algorithm/string/split.hpp>
#include <boost/lexical_cast.hpp>

namespace network
{

void Ipv4Address::fromString(const std::string& text)
{
    std::vector<std::string> parts;
    boost::algorithm::split(parts, text, [](char c) { return c == '.'; });
    if (parts.size() < 4)
        throw std::invalid_argument("An IPv4 address needs four numbers: " + text);
    // The pointers let one loop fill the four bytes in order; parts beyond the fourth are ignored.
    std::uint8_t* bytes[] = {&b0, &b1, &b2, &b3};
    for (int i = 0; i < 4; ++i)
        *bytes[i] = static_cast<std::uint8_t>(boost::lexical_cast<int>(parts[i]));
}

std::string Ipv4Address::toString() const
{
    return std::to_string(b0) + "." + std::to_string(b1) + "." + std::to_string(b2) + "." + std::to_string(b3);
}

void Ipv4Address::fromInt(std::int32_t value)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(value);
    // Example: 0x0100007F unpacks to 127, 0, 0, 1, so toString gives 127.0.0.1.
    b0 = bits & 0xFF;
    b1 = (bits >> 8) & 0xFF;
    b2 = (bits >> 16) & 0xFF;
    b3 = (bits >> 24) & 0xFF;
}

std::int32_t Ipv4Address::toInt() const
{
    // Each byte is widened before shifting, so b3 << 24 is done in unsigned range before the cast
    // back.
    return static_cast<std::int32_t>(std::uint32_t(b0) | std::uint32_t(b1) << 8 | std::uint32_t(b2) << 16 |
                                     std::uint32_t(b3) << 24);
}

} // namespace network

#pragma once

#include <cstdint>
#include <string>

namespace network
{

// An IPv4 address as its four numbers in dotted order; its int form has the
// first number in the lowest byte.
class Ipv4Address
{
public:
    // Sets the bytes from the first four dot-separated numbers, each kept to
    // its low eight bits. Throws boost::bad_lexical_cast for a part that is
    // not a number, std::invalid_argument for fewer than four parts.
    void fromString(const std::string& text);
    std::string toString() const;
    void fromInt(std::int32_t value);
    std::int32_t toInt() const;

    std::uint8_t b0 = 0;
    std::uint8_t b1 = 0;
    std::uint8_t b2 = 0;
    std::uint8_t b3 = 0;
};

} // namespace network

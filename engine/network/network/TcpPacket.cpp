/*
 * Defines the frame delimiters and reports them as this packet type's framing, always present.
 */
#include "engine/network/network/TcpPacket.h"

namespace network
{

const char* const TcpPacket::BEGIN = "<b>";
const char* const TcpPacket::END = "<e>";

bool TcpPacket::delimiters(std::pair<std::string, std::string>& out) const
{
    out.first = BEGIN;
    out.second = END;
    return true;
}

} // namespace network

#pragma once

#include "engine/network/network/Packet.h"

namespace network
{

// A packet on the master server's TCP stream, framed so the stream can be split.
class TcpPacket : public Packet
{
public:
    static const char* const BEGIN;
    static const char* const END;

    bool delimiters(std::pair<std::string, std::string>& out) const override;
    // One TCP packet may carry more than a datagram.
    std::size_t payloadLimit() const override { return boost_wrapper::DEFAULT_DECOMPRESS_LIMIT; }
};

} // namespace network

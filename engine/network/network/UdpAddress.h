#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/network/network/Sendable.h"

namespace network
{

// Where a UDP packet goes: a plain socket address or a Steam user.
class UdpAddress : public Sendable
{
public:
    static const int ASIO_KIND = 0;
    static const int STEAM_KIND = 1;

    virtual int kind() const = 0;
    // Whether a packet can be sent to it.
    virtual bool isValid() const = 0;
    // Addresses of different kinds are never equal; a null address equals none.
    virtual bool equals(boost::shared_ptr<UdpAddress> other) const = 0;
};

} // namespace network

#pragma once

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace network
{

// Tells the master server that this player is still there; it has no fields.
class KeepAliveAck : public Sendable
{
public:
    static constexpr int LABEL = -4;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& /*archive*/, const unsigned int /*version*/)
    {
    }
};

} // namespace network

// Fixed, so the bytes never depend on what else the program writes through pointers.
BOOST_CLASS_TRACKING(network::KeepAliveAck, boost::serialization::track_never)

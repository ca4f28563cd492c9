#pragma once

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace game_network
{

// Frees the account this connection logged in to.
class LogoffRequest : public network::Sendable
{
public:
    static constexpr int LABEL = 504;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& /*archive*/, const unsigned int /*version*/)
    {
    }
};

} // namespace game_network

BOOST_CLASS_TRACKING(game_network::LogoffRequest, boost::serialization::track_never)

#pragma once

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace tolvek_network
{

// This player leaves his lobby or game.
class LeaveGameRequest : public network::Sendable
{
public:
    static constexpr int LABEL = 407;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& /*archive*/, const unsigned int /*version*/)
    {
    }
};

} // namespace tolvek_network

BOOST_CLASS_TRACKING(tolvek_network::LeaveGameRequest, boost::serialization::track_never)

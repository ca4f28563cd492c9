#pragma once

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace tolvek
{

// A client asks the host to measure every player's ping.
class PlayersPingRequest : public network::Sendable
{
public:
    static constexpr int LABEL = 5;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& /*archive*/, const unsigned int /*version*/)
    {
    }
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::PlayersPingRequest, boost::serialization::track_never)

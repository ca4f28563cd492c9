#pragma once

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace tolvek_network
{

// The host admitted a joining client.
class JoinAccepted : public network::Sendable
{
public:
    static constexpr int LABEL = 406;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& /*archive*/, const unsigned int /*version*/)
    {
    }
};

} // namespace tolvek_network

BOOST_CLASS_TRACKING(tolvek_network::JoinAccepted, boost::serialization::track_never)

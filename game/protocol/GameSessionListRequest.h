#pragma once

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace tolvek_network
{

// Asks the master for the open sessions.
class GameSessionListRequest : public network::Sendable
{
public:
    static constexpr int LABEL = 408;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& /*archive*/, const unsigned int /*version*/)
    {
    }
};

} // namespace tolvek_network

BOOST_CLASS_TRACKING(tolvek_network::GameSessionListRequest, boost::serialization::track_never)

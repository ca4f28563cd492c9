#pragma once

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace tolvek
{

// The host starts the game on the loaded stage.
class StartGame : public network::Sendable
{
public:
    static constexpr int LABEL = 47;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& /*archive*/, const unsigned int /*version*/)
    {
    }
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::StartGame, boost::serialization::track_never)

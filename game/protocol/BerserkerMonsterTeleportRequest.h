#pragma once

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace tolvek
{

// The Berserker's player asks for a jump.
class BerserkerMonsterTeleportRequest : public network::Sendable
{
public:
    static constexpr int LABEL = 43;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& /*archive*/, const unsigned int /*version*/)
    {
    }
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::BerserkerMonsterTeleportRequest, boost::serialization::track_never)

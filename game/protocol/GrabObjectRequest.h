#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"
#include "game/protocol/CharacterType.h"
#include "game/protocol/Vector3dInfo.h"

namespace tolvek
{

// A client's character wants to take hold of an object at a point.
class GrabObjectRequest : public network::Sendable
{
public:
    static constexpr int LABEL = 24;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& grabber& objectId& point;
    }

    CharacterType grabber = NO_CHARACTER;
    std::int32_t objectId = -1;
    Vector3dInfo point;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::GrabObjectRequest, boost::serialization::track_never)

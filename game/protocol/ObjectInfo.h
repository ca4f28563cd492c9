#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "game/protocol/QuaternionInfo.h"
#include "game/protocol/Vector3dInfo.h"

namespace tolvek
{

// Where a movable object of the stage is, by its entity id.
class ObjectInfo
{
public:
    virtual ~ObjectInfo() = default;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& position& orientation& id;
    }

    Vector3dInfo position;
    QuaternionInfo orientation;
    std::int32_t id = -1;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::ObjectInfo, boost::serialization::track_always)

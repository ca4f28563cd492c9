#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/core/algebra/Quaternion.h"
#include "engine/core/algebra/Vector3d.h"

namespace tolvek
{

// One of the Statue's clones: where it stands and which frame of the
// Statue's poses it holds, in seconds.
class StatueCloneData
{
public:
    virtual ~StatueCloneData() = default;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& cloneId& position& orientation& pose;
    }

    std::int32_t cloneId = -1;
    algebra::Vector3d position;
    algebra::Quaternion orientation;
    float pose = 0;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::StatueCloneData, boost::serialization::track_never)

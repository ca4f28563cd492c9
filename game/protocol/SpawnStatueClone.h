/*
 * A message placing one clone: its id, where it stands, how it is turned and its pose. serialize
 * writes and reads them in that order.
 */
#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/core/algebra/Quaternion.h"
#include "engine/core/algebra/Vector3d.h"
#include "engine/network/network/Sendable.h"

namespace tolvek
{

// The host placed a clone under its id.
class SpawnStatueClone : public network::Sendable
{
public:
    static constexpr int LABEL = 37;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& cloneId& position& orientation& pose;
    }

    std::int32_t cloneId = -1;
    // Engine algebra types are archived directly here, unlike the Info wrappers other messages
    // use, so their own serialization decides these bytes.
    algebra::Vector3d position;
    algebra::Quaternion orientation;
    float pose = 0;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::SpawnStatueClone, boost::serialization::track_never)

/*
 * Wire message labelled 36 carrying where a Statue clone should stand, how it is turned and which
 * pose it holds. One serialize both writes and reads the three fields, in the order position,
 * orientation, pose.
 */
#pragma once

#include <boost/serialization/tracking.hpp>

#include "engine/core/algebra/Quaternion.h"
#include "engine/core/algebra/Vector3d.h"
#include "engine/network/network/Sendable.h"

namespace tolvek
{

// The Statue's player places a clone.
class SpawnStatueCloneRequest : public network::Sendable
{
public:
    static constexpr int LABEL = 36;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& position& orientation& pose;
    }

    algebra::Vector3d position;
    algebra::Quaternion orientation;
    float pose = 0;
};

} // namespace tolvek

// Never tracked, so each serialized instance is written whole, with no shared-object bookkeeping.
BOOST_CLASS_TRACKING(tolvek::SpawnStatueCloneRequest, boost::serialization::track_never)

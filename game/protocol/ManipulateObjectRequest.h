/*
 * A two-field message naming the character that holds the object and the point it holds it at.
 * serialize writes and reads grabber first, then point, so both ends must keep that order. It
 * carries no object-tracking data.
 */
#pragma once

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"
#include "game/protocol/CharacterType.h"
#include "game/protocol/Vector3dInfo.h"

namespace tolvek
{

// Where a client's character now holds its grabbed object.
class ManipulateObjectRequest : public network::Sendable
{
public:
    static constexpr int LABEL = 26;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& grabber& point;
    }

    CharacterType grabber = NO_CHARACTER;
    Vector3dInfo point;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::ManipulateObjectRequest, boost::serialization::track_never)

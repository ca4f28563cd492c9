#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"
#include "game/protocol/CharacterType.h"

namespace tolvek
{

enum GrabResult : std::int32_t
{
    GRAB_GRANTED = 0, // a locked object is unlocked as well
    GRAB_REFUSED = 1  // the object only rattles
};

// The host's answer to a grab.
class GrabObjectResponse : public network::Sendable
{
public:
    static constexpr int LABEL = 25;

    GrabObjectResponse() = default;
    GrabObjectResponse(GrabResult result, std::int32_t objectId, CharacterType grabber)
        : result(result), objectId(objectId), grabber(grabber)
    {
    }

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& result& objectId& grabber;
    }

    GrabResult result = GRAB_GRANTED;
    std::int32_t objectId = -1;
    CharacterType grabber = NO_CHARACTER;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::GrabObjectResponse, boost::serialization::track_never)

#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "game/protocol/QuaternionInfo.h"
#include "game/protocol/Vector3dInfo.h"

namespace tolvek
{

// How a character stands and moves, as its driver last saw it. Sent
// through shared pointers, so it is always tracked.
class CharacterStateInfo
{
public:
    virtual ~CharacterStateInfo() = default;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& position& orientation& abilityActive& crouched& still& normalWalk& sprinting& strafe& forward&
            statueState;
    }

    Vector3dInfo position;
    QuaternionInfo orientation;
    // the Spectrum's ghost form, the Berserker's frenzy
    bool abilityActive = false;
    bool crouched = false;
    bool still = false;
    // while moving: the normal walk rather than the slow one
    bool normalWalk = false;
    bool sprinting = false;
    // 1 to the left, -1 to the right
    float strafe = 0;
    // 1 forwards, -0.5 backwards
    float forward = 0;
    // only the Statue reads it
    std::int32_t statueState = 0;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::CharacterStateInfo, boost::serialization::track_always)

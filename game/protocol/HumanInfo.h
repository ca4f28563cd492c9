#pragma once

#include <boost/make_shared.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/shared_ptr.hpp>

#include "engine/network/network/Sendable.h"
#include "game/protocol/CharacterStateInfo.h"
#include "game/protocol/CharacterType.h"
#include "game/protocol/Vector3dInfo.h"

namespace tolvek
{

// A survivor's state: sent alone by the client that drives him and in
// the host's snapshots through pointers, so it is always tracked.
class HumanInfo : public network::Sendable
{
public:
    static constexpr int LABEL = 17;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& type& state& lookDirection& flashlightOn& batteryCharge& lightFactor;
    }

    CharacterType type = NO_CHARACTER;
    boost::shared_ptr<CharacterStateInfo> state = boost::make_shared<CharacterStateInfo>();
    Vector3dInfo lookDirection;
    bool flashlightOn = false;
    float batteryCharge = 1.0f;
    float lightFactor = 1.0f;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::HumanInfo, boost::serialization::track_always)

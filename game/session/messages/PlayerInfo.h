#pragma once

#include <cstdint>
#include <string>

#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>

#include "game/session/messages/CharacterType.h"

namespace tolvek
{

// One row of the players' list as it travels: who plays what, from which
// spawn slot.
class PlayerInfo
{
public:
    virtual ~PlayerInfo() = default;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& name& character& spawnSlot;
    }

    std::string name;
    CharacterType character = NO_CHARACTER;
    std::int32_t spawnSlot = 0;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::PlayerInfo, boost::serialization::track_always)

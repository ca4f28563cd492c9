#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"
#include "game/protocol/CharacterType.h"

namespace tolvek
{

// The host's verdict on an attack, with the lives counted before this death.
class KillCharacter : public network::Sendable
{
public:
    static constexpr int LABEL = 34;

    KillCharacter() = default;
    KillCharacter(CharacterType victim, std::int32_t lives) : victim(victim), lives(lives) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& victim& lives;
    }

    CharacterType victim = NO_CHARACTER;
    std::int32_t lives = 0;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::KillCharacter, boost::serialization::track_never)

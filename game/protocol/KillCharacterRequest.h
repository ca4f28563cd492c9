/*
 * Message 33 carries the character the monster's player hit, which is its only field. The host
 * answers with its verdict in message 34.
 */
#pragma once

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"
#include "game/protocol/CharacterType.h"

namespace tolvek
{

// The monster's player attacked; -1 is a miss.
class KillCharacterRequest : public network::Sendable
{
public:
    static constexpr int LABEL = 33;

    KillCharacterRequest() = default;
    explicit KillCharacterRequest(CharacterType victim) : victim(victim) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& victim;
    }

    // Set through the explicit constructor; a default record keeps NO_CHARACTER.
    CharacterType victim = NO_CHARACTER;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::KillCharacterRequest, boost::serialization::track_never)

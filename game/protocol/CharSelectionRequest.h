/*
 * A client's ask to play a character, with the asking player's id so the host can tell who asked.
 */
#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"
#include "game/protocol/CharacterType.h"

namespace tolvek
{

// A client asks the host for a character.
class CharSelectionRequest : public network::Sendable
{
public:
    static constexpr int LABEL = 3;

    CharSelectionRequest() = default;
    CharSelectionRequest(CharacterType character, std::int32_t playerId) : character(character), playerId(playerId) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        // The character goes before the player id on the wire.
        archive& character& playerId;
    }

    // NO_CHARACTER and -1 mark a request that has not been read yet.
    CharacterType character = NO_CHARACTER;
    std::int32_t playerId = -1;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::CharSelectionRequest, boost::serialization::track_never)

/*
 * Message 48 tells the players how the game ended, as one result code. A default record reads as a
 * cancelled game.
 */
#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace tolvek
{

// The codes are written as their numbers, so renumbering them would make older readers misread a
// result.
enum GameResult : std::int32_t
{
    GAME_CANCELED = 0,
    MONSTER_WON = 1,
    SURVIVORS_ESCAPED = 2
};

// How the game ended.
class EndGame : public network::Sendable
{
public:
    static constexpr int LABEL = 48;

    EndGame() = default;
    explicit EndGame(GameResult result) : result(result) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& result;
    }

    GameResult result = GAME_CANCELED;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::EndGame, boost::serialization::track_never)

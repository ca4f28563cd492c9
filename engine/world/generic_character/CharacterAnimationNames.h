#pragma once

#include <string>

namespace generic_character
{

// The clip names of the standard actions. Each move has five: forward, the
// diagonal toward the character's right, the one toward its left, sideways
// right, sideways left. An empty name means no clip.
class CharacterAnimationNames
{
public:
    static const int COUNT = 27;

    virtual ~CharacterAnimationNames() = default;

    // The names in record order, 0 to COUNT - 1; out of range throws.
    std::string& at(int index);
    const std::string& at(int index) const;

    std::string idle;
    std::string crouchedIdle;
    std::string move, moveRight, moveLeft, moveSidewaysRight, moveSidewaysLeft;
    std::string crouchedMove, crouchedMoveRight, crouchedMoveLeft, crouchedMoveSidewaysRight,
        crouchedMoveSidewaysLeft;
    std::string fastMove, fastMoveRight, fastMoveLeft, fastMoveSidewaysRight, fastMoveSidewaysLeft;
    std::string crouchedFastMove, crouchedFastMoveRight, crouchedFastMoveLeft, crouchedFastMoveSidewaysRight,
        crouchedFastMoveSidewaysLeft;
    std::string jump;
    std::string fall;
    std::string land;
    std::string crouch;
    std::string stand;
};

} // namespace generic_character

#pragma once

#include <cstdint>

namespace tolvek
{

// Who a player plays. Four bytes on the wire; a value read from a peer may be
// anything until the wire checks have passed it.
enum CharacterType : std::int32_t
{
    SURVIVOR_0 = 0,
    SURVIVOR_1 = 1,
    SURVIVOR_2 = 2,
    SURVIVOR_3 = 3,
    SPECTRUM = 4,
    BLIND = 5,
    BERSERKER = 6,
    STATUE = 7,
    RANDOM_CHARACTER = 8,
    NO_CHARACTER = 9
};

// The four survivors, 0 to 3.
inline bool isSurvivor(CharacterType type)
{
    return type >= SURVIVOR_0 && type <= SURVIVOR_3;
}

// The four monster kinds, Spectrum to Statue.
inline bool isMonster(CharacterType type)
{
    return type >= SPECTRUM && type <= STATUE;
}

// The same two tests for a number as read from the wire, before it is known
// to be a character type at all.
inline bool isSurvivorType(std::int32_t type)
{
    return isSurvivor(static_cast<CharacterType>(type));
}

inline bool isMonsterType(std::int32_t type)
{
    return isMonster(static_cast<CharacterType>(type));
}

} // namespace tolvek

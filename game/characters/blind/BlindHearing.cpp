/*
 * Gives the Blind's hearing its numbers: a noise radius by noise level, crouch and stage, a
 * flashlight-switch radius, a hearing time, and the trap test.
 */
#include "game/characters/blind/BlindHearing.h"

#include <algorithm>

#include "game/characters/survivors/Human.h"

namespace tolvek
{
namespace blind_hearing
{

namespace
{

const float TRAP_REACH = 5.0f;
const float BLIND_REACH = 20.0f;

} // namespace

float movementRadius(int noiseLevel, bool crouched, bool blackLakeWoods)
{
    switch (noiseLevel)
    {
    case Human::QUIET:
        return 1.0f;
    case Human::SLOW_WALK_NOISE:
        return 1.5f;
    case Human::WALK_NOISE:
        // Crouching matters only while walking: a crouched walk drops from 3.0 to 1.5, the same as
        // a slow walk.
        return crouched ? 1.5f : 3.0f;
    case Human::RUN_NOISE:
        return blackLakeWoods ? 12.0f : 10.0f;
    default:
        // Unknown noise levels give 0, so such a survivor is caught only by a flashlight switch or
        // a distance of exactly zero.
        return 0;
    }
}

float switchRadius(bool blackLakeWoods)
{
    return blackLakeWoods ? 8.0f : 5.0f;
}

float hearingSeconds(bool blackLakeWoods)
{
    return blackLakeWoods ? 6.0f : 5.0f;
}

bool heardByTrap(const algebra::Vector3d& trap, const algebra::Vector3d& survivor, const algebra::Vector3d& blind)
{
    // Both reaches must hold. A survivor 4 from the trap but 25 from the Blind is not given away.
    return (trap - survivor).length() <= TRAP_REACH && (blind - survivor).length() <= BLIND_REACH;
}

} // namespace blind_hearing
} // namespace tolvek

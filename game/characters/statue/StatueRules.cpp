/*
 * Computes the Statue's numbers from plain inputs, with no shared state. It picks a walk clip from
 * the signs of the forward and strafe inputs, spaces out how often a survivor's copy applies the
 * Statue's state, and gates phase-outs by a pause and the time left. It also looks up trap shares
 * and speeds by stage name, compared against the header's constants, and caps clones by one flag.
 */
#include "game/characters/statue/StatueRules.h"

#include <cmath>

namespace tolvek
{
namespace statue_rules
{

namespace
{

const float DEAD_BAND = 0.0001f;
const float FAR_INTERVAL = 2.0f;
const float FAR_DISTANCE = 20.0f;
// Scales e^(0.05 d) - 1 so the curve reaches 2 s at 20 units.
const float INTERVAL_SCALE = 0.5819767f;
const float PHASE_OUT_PAUSE = 9.0f;
const float PHASE_OUT_LENGTH = 4.0f;

int sign(float value)
{
    // Inputs within ±0.0001 count as zero, so tiny drift in a received state reads as standing or
    // as straight walking.
    return value > DEAD_BAND ? 1 : value < -DEAD_BAND ? -1 : 0;
}

} // namespace

std::string animationFor(float forward, float strafe)
{
    const int ahead = sign(forward);
    const int left = sign(strafe);
    if (ahead == 0)
        return left > 0 ? "walkStrafeLeft" : left < 0 ? "walkStrafeRight" : "idle";
    if (left == 0)
        return "walking";
    // Walking back mirrors the diagonal.
    const bool towardsRight = (left < 0) == (ahead > 0);
    // Forward with strafe right gives walk45Right, and so does back with strafe left: (false) ==
    // (false) is true.
    return towardsRight ? "walk45Right" : "walk45Left";
}

float stateIntervalFor(float distance)
{
    if (distance >= FAR_DISTANCE)
        return FAR_INTERVAL;
    // Starts at 0 s at distance 0; at 10 units it gives 2 × (e^0.5 − 1) × 0.582 ≈ 0.755 s; at 20
    // it reaches 2 s, which meets the far branch.
    return FAR_INTERVAL * (std::exp(0.05f * distance) - 1.0f) * INTERVAL_SCALE;
}

bool canPhaseOut(float elapsed, float lastPhaseOut, float length)
{
    // Needs 9 s since the last phase-out and room for a 4 s phase-out before the end. With last 5
    // and length 30, elapsed 12 fails (12 < 14), while elapsed 14 passes (14 ≥ 14 and 18 < 30).
    return (lastPhaseOut == 0 || elapsed >= lastPhaseOut + PHASE_OUT_PAUSE) && elapsed + PHASE_OUT_LENGTH < length;
}

float firstTrapShare(const std::string& stage)
{
    if (stage == ROSE_CRIMSON_HOTEL)
        return 0.3f;
    if (stage == FACTORY)
        return 0.6f;
    if (stage == WAREHOUSE)
        return 0.25f;
    if (stage == POG_CHAMP_HOTEL)
        return 0.35f;
    // Any stage not named above gets 0.5.
    return 0.5f;
}

float trapperTrapShare(const std::string& stage)
{
    if (stage == ROSE_CRIMSON_HOTEL || stage == POG_CHAMP_HOTEL)
        return 0.3f;
    if (stage == FACTORY)
        return 0.8f;
    if (stage == WAREHOUSE)
        return 0.45f;
    // Any other stage gets 0.7.
    return 0.7f;
}

int cloneLimit(bool blackLakeWoods)
{
    return blackLakeWoods ? 16 : 8;
}

Speeds speedsFor(bool blackLakeWoods, const std::string& stage)
{
    // The Black Lake Woods flag wins over the stage name. The values are seeker, transform,
    // destroyer in that order.
    if (blackLakeWoods)
        return {1.0769231f, 0.61538464f, 0.84615386f};
    if (stage == FACTORY)
        return {1.0909091f, 0.72727275f, 0.92727274f};
    return {1.1764706f, 0.78431374f, 1.0f};
}

} // namespace statue_rules
} // namespace tolvek

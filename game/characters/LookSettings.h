#pragma once

namespace tolvek
{

// How a player's first-person view turns and a stick walks, the same for a
// survivor and a walking monster.
constexpr float PITCH_LIMIT_DEGREES = 80.0f;
constexpr float LOOK_SENSITIVITY = 0.005f;
constexpr float LOOK_MULTIPLIER = 1.0f;
constexpr float STICK_DEAD_ZONE = 0.001f;
// Beyond this a stick walks rather than creeps; sticks read -10 to 10.
constexpr float STICK_WALK = 8.0f;

} // namespace tolvek

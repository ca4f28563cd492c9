#pragma once

#include <string>

namespace tolvek
{

// The Statue's numbers that depend on nothing but their inputs.
namespace statue_rules
{

constexpr const char FACTORY[] = "Factory";
constexpr const char WAREHOUSE[] = "Warehouse";
constexpr const char ROSE_CRIMSON_HOTEL[] = "Rose_Crimson_Hotel";
constexpr const char POG_CHAMP_HOTEL[] = "Pog_Champ_Hotel";

// The clip that shows a received state's walk: forward and strafe past a
// small dead band, positive strafe being to the left.
std::string animationFor(float forward, float strafe);

// How long a survivor's copy waits between two applications of the Statue's
// state, by the horizontal distance between the two: near 0 next to it, 2 s
// from 20 units on.
float stateIntervalFor(float distance);

// Whether the destroyer may phase out now: t its elapsed time, p the last
// phase-out (0 when never), length the whole destroyer time.
bool canPhaseOut(float elapsed, float lastPhaseOut, float length);

// The share of the traps re-armed for the Statue when its player takes it and
// each time it returns to the trapper mode.
float firstTrapShare(const std::string& stage);
float trapperTrapShare(const std::string& stage);

int cloneLimit(bool blackLakeWoods);

struct Speeds
{
    float seeker;
    float transform;
    float destroyer;
};
Speeds speedsFor(bool blackLakeWoods, const std::string& stage);

} // namespace statue_rules

} // namespace tolvek

#pragma once

namespace boost_wrapper
{

// Unrepeatable random numbers from the operating system's source, for choices
// no other copy of the game needs to agree on. Safe to call from any thread.

// A number in [min, max); min when the range is under 0.0001 (or reversed).
float randomFloat(float min, float max);

// A number in [min, max], both ends included; min when min >= max.
int randomInt(int min, int max);

} // namespace boost_wrapper

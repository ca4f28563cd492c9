/*
 * Keeps a clamped meter that gains and loses per second, with a strict setter for values from
 * outside and a forgiving clamp for the game's own.
 */
#include "game/characters/Energy.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tolvek
{

namespace
{
const float NEAR = 0.0001f;
}

Energy::Energy(float maximum, float gain, float loss, float current)
    : maximum(maximum), gain(gain), loss(loss), current(0)
{
    if (!std::isfinite(maximum) || maximum < 0)
        throw std::invalid_argument("An energy needs a maximum of 0 or more.");
    clampCurrent(current);
}

void Energy::gainFor(float seconds)
{
    // Gain is per second: gain 4 over 0.5 seconds adds 2, clamped to the maximum.
    add(gain * seconds);
}

void Energy::loseFor(float seconds)
{
    add(-loss * seconds);
}

void Energy::add(float amount)
{
    clampCurrent(current + amount);
}

void Energy::setCurrent(float value)
{
    // Written negated so that NaN, which fails both comparisons, also throws.
    if (!(value >= 0 && value <= maximum))
        throw std::out_of_range("Trying to set a value out of range in class Energy.");
    current = value;
}

void Energy::clampCurrent(float value)
{
    if (std::isnan(value))
        return;
    current = std::min(std::max(value, 0.0f), maximum);
}

bool Energy::isFull() const
{
    // Within 0.0001 counts as full, so 99.99995 of 100 is full.
    return std::fabs(maximum - current) <= NEAR;
}

bool Energy::isEmpty() const
{
    return std::fabs(current) <= NEAR;
}

} // namespace tolvek

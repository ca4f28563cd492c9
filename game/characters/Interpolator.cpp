/*
 * Holds the curves that map a range of x onto values kept between y0 and y1.
 */
#include "game/characters/Interpolator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tolvek
{

Interpolator::Interpolator(float x0, float y0, float x1, float y1)
    : x0(x0), y0(y0), x1(x1), y1(y1), min(std::min(y0, y1)), max(std::max(y0, y1))
{
    // Also rejects ranges whose width overflows to infinity or is NaN.
    if (!(std::isfinite(x1 - x0) && x1 != x0))
        throw std::invalid_argument("An interpolator needs a range of x with some width.");
}

float Interpolator::clamp(float y) const
{
    if (y < min)
        return min;
    if (y > max)
        return max;
    return y;
}

ExponentialInterpolator::ExponentialInterpolator(float x0, float y0, float x1, float y1, float k)
    : Interpolator(x0, y0, x1, y1), k(k)
{
    if (!std::isfinite(k) || k == 0)
        throw std::invalid_argument("An exponential interpolator needs a non-zero exponent.");
}

float ExponentialInterpolator::evaluate(float x) const
{
    // t is 0 at x0 and 1 at x1.
    const float t = (x - x0) / (x1 - x0);
    // f runs from 0 to 1; with k = 2 and t = 0.5 it is about 0.63 / 0.86 ≈ 0.73, so most of the
    // change is already done. A negative k bends the other way.
    const float f = (1 - std::exp(-k * t)) / (1 - std::exp(-k));
    // Clamping keeps x outside the range from overshooting y0 or y1.
    return clamp((1 - f) * y0 + f * y1);
}

} // namespace tolvek

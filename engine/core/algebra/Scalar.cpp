/*
 * Scalar interpolation helpers used by the algebra types.
 */
#include "engine/core/algebra/Scalar.h"

namespace algebra
{

float lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

float smoothstep(float e0, float e1, float x)
{
    if (x <= e0)
        return 0;
    if (x >= e1)
        return 1;
    // When e0 equals e1 an early return always fires, so this never divides by zero.
    const float t = (x - e0) / (e1 - e0);
    return t * t * (3 - 2 * t);
}

float sign(float x)
{
    return x < 0 ? -1.0f : 1.0f;
}

} // namespace algebra

#pragma once

namespace algebra
{

float lerp(float a, float b, float t);
// 0 up to e0, 1 from e1 on, a smooth cubic between.
float smoothstep(float e0, float e1, float x);
// -1 for negative numbers, 1 otherwise (the sign of 0 is 1).
float sign(float x);

} // namespace algebra

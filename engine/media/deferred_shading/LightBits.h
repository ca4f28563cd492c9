#pragma once

namespace deferred_shading
{

// The features of a light volume, as bits of its permutation.
namespace light_bits
{
constexpr int POINT = 1;
constexpr int SPOT = 2;
constexpr int DIRECTIONAL = 4;
constexpr int ATTENUATED = 8;
constexpr int SPECULAR = 16;
constexpr int SHADOW_CASTER = 32;
} // namespace light_bits

} // namespace deferred_shading

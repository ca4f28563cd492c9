#pragma once

namespace tolvek_deferred_shading
{

// The features of a G-buffer pass, as bits of its permutation.
namespace gbuffer_bits
{
constexpr int NORMAL_MAP = 1;
constexpr int NORMAL_MAP_TWO_CHANNEL = 2;
constexpr int SPECULAR_MAP = 4;
constexpr int EMISSIVE_MAP = 8;
constexpr int DECAL_DIFFUSE_MAP = 16;
constexpr int DECAL_NORMAL_MAP = 32;
constexpr int DECAL_NORMAL_MAP_TWO_CHANNEL = 64;
constexpr int DECAL_SPECULAR_MAP = 128;
constexpr int DECAL_DIFFUSE_MAP2 = 256;
constexpr int DECAL_NORMAL_MAP2 = 512;
constexpr int DECAL_NORMAL_MAP2_TWO_CHANNEL = 1024;
constexpr int DECAL_SPECULAR_MAP2 = 2048;
} // namespace gbuffer_bits

} // namespace tolvek_deferred_shading

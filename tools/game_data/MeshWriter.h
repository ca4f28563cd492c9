#pragma once

#include <string>

namespace game_data
{

// Writes a box centred on the origin, with normals and texture coordinates,
// as a binary mesh that uses the named material.
void writeBoxMesh(const std::string& file, float halfSize, const std::string& material);

} // namespace game_data

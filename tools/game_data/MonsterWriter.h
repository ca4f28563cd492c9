#pragma once

#include <string>

namespace game_data
{

// Writes the four monsters' skinned meshes "monster0.mesh" to "monster3.mesh"
// with their skeletons: a root and the eyes "bn_camera" facing +z, and one
// clip per animation name of the kind. Moves are made for the speeds they are
// shown at; every attack ends within its cooldown.
void writeMonsters(const std::string& meshFolder);

} // namespace game_data

#pragma once

#include <string>

#include "tools/game_data/StageLayout.h"

namespace game_data
{

// Writes the level of a layout as one mesh: a floor section, a wall section and,
// unless the sky is open, a ceiling section, each with its surface's material
// ("surface_" + name). Only faces between open cells and walls are built.
void writeLevelMesh(const StageLayout& layout, const std::string& file);

} // namespace game_data

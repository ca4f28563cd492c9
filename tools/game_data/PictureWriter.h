#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/game_data/StageLayout.h"

namespace game_data
{

// The 64 x 64 surface textures the stage materials name ("tiles.png", ...):
// every name of surfaceTextureNames() and the props' "wood.png", "metal.png",
// "paper.png".
void writeSurfaceTextures(const std::string& folder);
// The fifteen inventory icons of the items, into the GUI folder.
void writeItemIcons(const std::string& guiFolder);
// A plan of the stage seen from above, for the stage choice.
void writeStagePlan(const StageLayout& layout, const std::string& file);
// The stage's dimmed plan on a dark screen, as a JPEG, for the loading screen.
void writeLoadingPicture(const StageLayout& layout, const std::string& file);

// Writes rows of RGB pixels, top row first, as a JPEG of that quality (0-100).
void writeJpeg(const std::string& file, unsigned width, unsigned height, const std::vector<std::uint8_t>& pixels,
               int quality);

} // namespace game_data

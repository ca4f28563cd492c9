#pragma once

#include <string>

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

} // namespace game_data

#pragma once

#include <string>

namespace game_data
{

// Writes into the resources folder the Blind's and the Statue's sounds and
// music as mono Ogg Vorbis files under "Sounds" (the music loops without a
// seam), and the statue clone's figure under "Meshes": "statue_clone.skeleton"
// with the clip "poses" of 21 seconds, each moment a different stance, and
// "statue_clone.mesh".
void writeBlindStatueSounds(const std::string& resourcesFolder);

} // namespace game_data

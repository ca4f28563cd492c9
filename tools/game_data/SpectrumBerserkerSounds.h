#pragma once

#include <string>

namespace game_data
{

// The Spectrum's and the Berserker's sounds: the music of their forms, the
// transformation and teleport stings, and the Berserker's positional scream,
// cry and the Spectrum's form change (mono, since they play from the monster).
void writeSpectrumBerserkerSounds(const std::string& soundsFolder);

} // namespace game_data

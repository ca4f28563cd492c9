#pragma once

#include <string>

namespace game_data
{

// The local survivor's warning sounds (the monster near, the heartbeat and the
// breaths at its touch) and the Spectrum's form-change sound.
void writeCreationSounds(const std::string& soundsFolder);

} // namespace game_data

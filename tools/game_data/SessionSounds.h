#pragma once

#include <string>

namespace game_data
{

// The session's cues: a player's leaving and the monster's changes of hands.
void writeSessionSounds(const std::string& soundsFolder);

} // namespace game_data

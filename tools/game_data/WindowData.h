#pragma once

#include <string>

namespace game_data
{

// The loading and credits pictures in flat colours, into the GUI folder, and
// the lobby's and the game start's tones, into the sounds folder.
void writeWindowData(const std::string& guiFolder, const std::string& soundsFolder);

} // namespace game_data

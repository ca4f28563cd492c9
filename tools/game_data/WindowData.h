#pragma once

#include <string>

namespace game_data
{

// The loading picture in flat colours and the credits picture, into the GUI folder, and
// the lobby's and the game start's tones, into the sounds folder.
void writeWindowData(const std::string& guiFolder, const std::string& soundsFolder);

} // namespace game_data

#pragma once

#include <string>

namespace game_data
{

// The hallucinations' sounds ("beep.ogg", "interference.ogg") and the four
// possessed-character pictures they flash.
void writeInsanitySounds(const std::string& resourcesFolder);

} // namespace game_data

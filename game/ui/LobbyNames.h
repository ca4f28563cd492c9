#pragma once

#include <string>

namespace tolvek
{

// The texts the lobby and its windows show for the settings and characters.
// A value without a text shows "Unknown".
std::string monsterNameFromIndex(int index);
std::string voiceChatModeName(int mode);
std::string stageSelectionModeName(int mode);
std::string gameModeName(int mode);

// The exact, case-sensitive reverse of the tables above; any other text
// throws std::runtime_error.
int voiceChatModeFromName(const std::string& name);
int monsterIndexFromName(const std::string& name);

// The picture of a row's character; empty for a code without one, which
// leaves the row's picture as it is.
std::string characterImage(int code);

} // namespace tolvek

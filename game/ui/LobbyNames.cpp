#include "game/ui/LobbyNames.h"

#include <stdexcept>
#include <vector>

namespace tolvek
{

namespace
{

const std::vector<std::string> MONSTER_NAMES = {"Lurker", "Phantom", "Mary", "Fallen"};
const std::vector<std::string> VOICE_CHAT_NAMES = {"3D Attenuated", "Normal", "Disabled"};
const std::vector<std::string> STAGE_SELECTION_NAMES = {"Random", "Choose one"};
const std::vector<std::string> GAME_MODE_NAMES = {"Normal mode", "Life mode"};
const char* const UNKNOWN = "Unknown";

std::string nameAt(const std::vector<std::string>& names, int index)
{
    if (index < 0 || index >= static_cast<int>(names.size()))
        return UNKNOWN;
    return names[index];
}

int indexOf(const std::vector<std::string>& names, const std::string& name, const char* error)
{
    for (std::size_t index = 0; index < names.size(); ++index)
        if (names[index] == name)
            return static_cast<int>(index);
    throw std::runtime_error(error);
}

} // namespace

std::string monsterNameFromIndex(int index)
{
    return nameAt(MONSTER_NAMES, index);
}

std::string voiceChatModeName(int mode)
{
    return nameAt(VOICE_CHAT_NAMES, mode);
}

std::string stageSelectionModeName(int mode)
{
    return nameAt(STAGE_SELECTION_NAMES, mode);
}

std::string gameModeName(int mode)
{
    return nameAt(GAME_MODE_NAMES, mode);
}

int voiceChatModeFromName(const std::string& name)
{
    return indexOf(VOICE_CHAT_NAMES, name, "Unknown Voice Chat Mode");
}

std::string characterImage(int code)
{
    if (code >= 0 && code <= 3)
        return "char_" + std::to_string(code) + ".png";
    if (code >= 4 && code <= 7)
        return "char_monster_" + std::to_string(code - 4) + ".png";
    if (code == 8)
        return "char_random.png";
    if (code == 9)
        return "no_char.png";
    return std::string();
}

bool isSurvivor(int code)
{
    return code < 4 || code > 9;
}

} // namespace tolvek

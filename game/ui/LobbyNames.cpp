/*
 * Maps lobby numbers to display text. Monster indexes go through a fixed table, and settings modes
 * go through the protocol's modeName, with a null name read as "Unknown". Character codes map to
 * picture file names.
 */
#include "game/ui/LobbyNames.h"

#include <vector>

#include "game/protocol/CharacterType.h"
#include "game/protocol/GameSettingsModes.h"

namespace tolvek
{

namespace
{

const std::vector<std::string> MONSTER_NAMES = {"Lurker", "Phantom", "Mary", "Fallen"};
const char* const UNKNOWN = "Unknown";

std::string orUnknown(const char* name)
{
    // A null name from modeName becomes "Unknown".
    return name ? name : UNKNOWN;
}

} // namespace

std::string monsterNameFromIndex(int index)
{
    // Indexes outside 0 to 3 give "Unknown".
    if (index < 0 || index >= static_cast<int>(MONSTER_NAMES.size()))
        return UNKNOWN;
    return MONSTER_NAMES[index];
}

std::string voiceChatModeName(int mode)
{
    return orUnknown(modeName(static_cast<VoiceChatMode>(mode)));
}

std::string stageSelectionModeName(int mode)
{
    return orUnknown(modeName(static_cast<StageSelectionMode>(mode)));
}

std::string gameModeName(int mode)
{
    return orUnknown(modeName(static_cast<GameModeKind>(mode)));
}

int voiceChatModeFromName(const std::string& name)
{
    return voiceChatModeFromText(name);
}

std::string characterImage(int code)
{
    if (isSurvivorType(code))
        return "char_" + std::to_string(code) + ".png";
    // The picture number is the code minus four; if code 6 is a monster type, its file is
    // char_monster_2.png.
    if (isMonsterType(code))
        return "char_monster_" + std::to_string(code - 4) + ".png";
    if (code == 8)
        return "char_random.png";
    if (code == 9)
        return "no_char.png";
    // A code matching none of the tests gives an empty name.
    return std::string();
}

} // namespace tolvek

/*
 * Maps each lobby mode to and from its display text through one table per mode, where a value's
 * text sits at the index equal to that value. modeName returns null for a value outside its table.
 * toText and the FromText readers instead throw std::runtime_error with the table's unknown
 * message.
 */
#include "game/protocol/GameSettingsModes.h"

#include <stdexcept>
#include <vector>

namespace tolvek
{

namespace
{

// One mode's texts in the order of its values.
struct ModeTexts
{
    // The index equals the enum value, so the order here must follow the enum's numbering.
    std::vector<std::string> names;
    // Used as the message of the std::runtime_error thrown for an unknown value or text.
    const char* unknown;
};

const ModeTexts CHARACTER_SELECTION_TEXTS = {{"Selected", "All Random"}, "Unknown Character Selection Mode"};
const ModeTexts STAGE_SELECTION_TEXTS = {{"Random", "Choose one"}, "Unknown stage selection mode"};
const ModeTexts VOICE_CHAT_TEXTS = {{"3D Attenuated", "Normal", "Disabled"}, "Unknown Voice Chat Mode"};
const ModeTexts GAME_MODE_TEXTS = {{"Normal mode", "Life mode"}, "Unknown game mode"};

const char* nameOf(const ModeTexts& texts, int value)
{
    // Negative and past-the-end values give null. For example, voice chat value 3 against three
    // names gives null.
    if (value < 0 || value >= static_cast<int>(texts.names.size()))
        return nullptr;
    // The pointer refers to a string in a table at namespace scope, so it stays valid after the
    // call returns.
    return texts.names[value].c_str();
}

std::string textOf(const ModeTexts& texts, int value)
{
    const char* name = nameOf(texts, value);
    if (!name)
        throw std::runtime_error(texts.unknown);
    return name;
}

int valueOf(const ModeTexts& texts, const std::string& text)
{
    // Linear search with exact, case-sensitive comparison, where the first match wins. For
    // example, "Life mode" gives 1, while "life mode" throws.
    for (std::size_t value = 0; value < texts.names.size(); ++value)
        if (texts.names[value] == text)
            return static_cast<int>(value);
    throw std::runtime_error(texts.unknown);
}

} // namespace

const char* modeName(CharacterSelectionMode mode)
{
    return nameOf(CHARACTER_SELECTION_TEXTS, mode);
}

const char* modeName(StageSelectionMode mode)
{
    return nameOf(STAGE_SELECTION_TEXTS, mode);
}

const char* modeName(VoiceChatMode mode)
{
    return nameOf(VOICE_CHAT_TEXTS, mode);
}

const char* modeName(GameModeKind mode)
{
    return nameOf(GAME_MODE_TEXTS, mode);
}

std::string toText(CharacterSelectionMode mode)
{
    return textOf(CHARACTER_SELECTION_TEXTS, mode);
}

std::string toText(StageSelectionMode mode)
{
    return textOf(STAGE_SELECTION_TEXTS, mode);
}

std::string toText(VoiceChatMode mode)
{
    return textOf(VOICE_CHAT_TEXTS, mode);
}

std::string toText(GameModeKind mode)
{
    return textOf(GAME_MODE_TEXTS, mode);
}

CharacterSelectionMode characterSelectionModeFromText(const std::string& text)
{
    return static_cast<CharacterSelectionMode>(valueOf(CHARACTER_SELECTION_TEXTS, text));
}

StageSelectionMode stageSelectionModeFromText(const std::string& text)
{
    return static_cast<StageSelectionMode>(valueOf(STAGE_SELECTION_TEXTS, text));
}

VoiceChatMode voiceChatModeFromText(const std::string& text)
{
    return static_cast<VoiceChatMode>(valueOf(VOICE_CHAT_TEXTS, text));
}

GameModeKind gameModeFromText(const std::string& text)
{
    return static_cast<GameModeKind>(valueOf(GAME_MODE_TEXTS, text));
}

} // namespace tolvek

#pragma once

#include <cstdint>
#include <string>

namespace tolvek
{

// The lobby's choices, four bytes each on the wire.

enum CharacterSelectionMode : std::int32_t
{
    SELECTED_CHARACTERS = 0, // each player picks his character
    ALL_RANDOM = 1
};

enum StageSelectionMode : std::int32_t
{
    RANDOM_STAGE = 0,
    CHOSEN_STAGE = 1
};

enum VoiceChatMode : std::int32_t
{
    ATTENUATED_VOICE_CHAT = 0, // fades with the distance between the characters
    NORMAL_VOICE_CHAT = 1,
    VOICE_CHAT_DISABLED = 2
};

enum GameModeKind : std::int32_t
{
    NORMAL_MODE = 0,
    LIFE_MODE = 1
};

// The texts the lobby shows and reads, one table for the records and the
// windows: the text of a value, null for a value outside the list.
const char* modeName(CharacterSelectionMode mode);
const char* modeName(StageSelectionMode mode);
const char* modeName(VoiceChatMode mode);
const char* modeName(GameModeKind mode);

// The same, where an unknown value or text is an error: reading an unknown
// text, or writing a value outside the list, throws std::runtime_error.
std::string toText(CharacterSelectionMode mode);
std::string toText(StageSelectionMode mode);
std::string toText(VoiceChatMode mode);
std::string toText(GameModeKind mode);
CharacterSelectionMode characterSelectionModeFromText(const std::string& text);
StageSelectionMode stageSelectionModeFromText(const std::string& text);
VoiceChatMode voiceChatModeFromText(const std::string& text);
GameModeKind gameModeFromText(const std::string& text);

} // namespace tolvek

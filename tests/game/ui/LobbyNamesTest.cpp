// The texts the lobby shows for settings and characters, and back.

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "game/protocol/CharacterType.h"
#include "game/ui/LobbyNames.h"

namespace
{

// Pairs a naming function with one input code and the text it must return, so one table can check
// all four naming functions, which share the signature std::string(int), in a single loop.
struct NameCase
{
    std::string (*name)(int);
    int value;
    const char* text;
};

TEST(LobbyNamesTest, EveryTableNamesItsValuesAndUnknownForTheRest)
{
    // Each function names its codes from 0 upward: monsters 0 to 3, voice chat 0 to 2, stage
    // selection and game mode 0 to 1. The first code past each range reads "Unknown". Negative
    // codes are checked only for monsters (-1) and game mode (-7).
    const NameCase cases[] = {
        {tolvek::monsterNameFromIndex, 0, "Lurker"},         {tolvek::monsterNameFromIndex, 1, "Phantom"},
        {tolvek::monsterNameFromIndex, 2, "Mary"},           {tolvek::monsterNameFromIndex, 3, "Fallen"},
        {tolvek::monsterNameFromIndex, 4, "Unknown"},        {tolvek::monsterNameFromIndex, -1, "Unknown"},
        {tolvek::voiceChatModeName, 0, "3D Attenuated"},     {tolvek::voiceChatModeName, 1, "Normal"},
        {tolvek::voiceChatModeName, 2, "Disabled"},          {tolvek::voiceChatModeName, 3, "Unknown"},
        {tolvek::stageSelectionModeName, 0, "Random"},       {tolvek::stageSelectionModeName, 1, "Choose one"},
        {tolvek::stageSelectionModeName, 2, "Unknown"},      {tolvek::gameModeName, 0, "Normal mode"},
        {tolvek::gameModeName, 1, "Life mode"},              {tolvek::gameModeName, 2, "Unknown"},
        {tolvek::gameModeName, -7, "Unknown"},
    };
    // The streamed code labels a failure, because several functions share the same input values
    // and the text alone would not show which row failed.
    for (const NameCase& entry : cases)
        EXPECT_EQ(entry.name(entry.value), entry.text) << entry.value;
}

TEST(LobbyNamesTest, ReadingANameBackIsExactAndCaseSensitive)
{
    EXPECT_EQ(tolvek::voiceChatModeFromName("3D Attenuated"), 0);
    EXPECT_EQ(tolvek::voiceChatModeFromName("Disabled"), 2);
    // A try block instead of EXPECT_THROW, so the exception's message can be checked as well as
    // its type.
    try
    {
        tolvek::voiceChatModeFromName("normal");
        ADD_FAILURE() << "a lower-case name was read";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Unknown Voice Chat Mode");
    }
    EXPECT_EQ(tolvek::monsterIndexFromName("Fallen"), 3);
    // "Unknown" is shown for out-of-range codes but cannot be read back, so turning a name into a
    // code is not the inverse of naming an unknown code.
    EXPECT_THROW(tolvek::monsterIndexFromName("Unknown"), std::runtime_error);
}

TEST(LobbyNamesTest, EachCodeHasItsPictureAndOnlyZeroToThreeAreSurvivors)
{
    // Codes 0 to 3 map to char_N, 4 to 7 to char_monster_(code-4) (for example 6 gives
    // char_monster_2), 8 to the random picture, 9 to no_char, and any other code, such as 10 or
    // -1, to an empty string.
    const std::pair<int, const char*> pictures[] = {
        {0, "char_0.png"},         {3, "char_3.png"},         {4, "char_monster_0.png"}, {6, "char_monster_2.png"},
        {7, "char_monster_3.png"}, {8, "char_random.png"},    {9, "no_char.png"},        {10, ""},
        {-1, ""}};
    for (const auto& picture : pictures)
        EXPECT_EQ(tolvek::characterImage(picture.first), picture.second) << picture.first;
    // The range -2 to 11 runs past both ends of the picture table, so the survivor check is proven
    // false outside 0 to 3 as well as inside the other known codes.
    for (int code = -2; code <= 11; ++code)
        EXPECT_EQ(tolvek::isSurvivor(tolvek::CharacterType(code)), code >= 0 && code <= 3) << code;
}

} // namespace

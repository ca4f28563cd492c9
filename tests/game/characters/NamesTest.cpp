/*
 * Checks the character name lookups against literal tables. These cover each type index's display
 * name and file name, the reverse lookup from a monster's name to its kind, and the clip in every
 * slot of the five animation tables. Rows are walked under SCOPED_TRACE so a failure reports its
 * type or slot. Indexes outside the known range are included to pin down the fallbacks and the
 * bounds checks.
 */
#include <stdexcept>
#include <string>
#include <gtest/gtest.h>

#include "game/characters/CharacterNames.h"

namespace
{

// One expected row per character type: the display name and the file base name.
struct TypeNames
{
    int type;
    const char* name;
    const char* file;
};

// Types 0 to 3 use char files and 4 to 7 monster files; types 8, 9, 10 and -1 expect an empty name
// with the "char0" file, so both lookups fall back rather than throw for unknown types.
const TypeNames TYPES[] = {
    {0, "Mia", "char0"},         {1, "Scott", "char1"},      {2, "Jacob", "char2"},  {3, "John", "char3"},
    {4, "Lurker", "monster0"},   {5, "Phantom", "monster1"}, {6, "Mary", "monster2"}, {7, "Fallen", "monster3"},
    {8, "", "char0"},            {9, "", "char0"},           {-1, "", "char0"},      {10, "", "char0"},
};

TEST(CharacterNames, EveryTypeHasItsShownNameAndFile)
{
    for (const TypeNames& row : TYPES)
    {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(row.name, tolvek::getCharacterName(row.type));
        EXPECT_EQ(row.file, tolvek::getCharacterFileName(row.type));
    }
}

// Only the four exact monster names map, to 0 through 3, which is the type from the table minus
// four, e.g. type 7 gives 3; a lower-case name, a trailing space, a survivor's name and the empty
// string all throw.
TEST(CharacterNames, MonsterNamesGiveTheirKindAndNothingElseDoes)
{
    EXPECT_EQ(0, tolvek::monsterIndexFromName("Lurker"));
    EXPECT_EQ(1, tolvek::monsterIndexFromName("Phantom"));
    EXPECT_EQ(2, tolvek::monsterIndexFromName("Mary"));
    EXPECT_EQ(3, tolvek::monsterIndexFromName("Fallen"));
    for (const char* other : {"lurker", "Mia", "", "Fallen "})
    {
        try
        {
            tolvek::monsterIndexFromName(other);
            // Reached only if no exception was thrown; ADD_FAILURE, unlike FAIL, does not return,
            // so the loop still tries the remaining names.
            ADD_FAILURE() << other;
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_STREQ("Unknown Monster Type", error.what());
        }
    }
}

// Expected clip per slot for the survivor, spectrum, blind, berserker and statue tables, in that
// column order; an empty column expects an empty name in that slot.
struct Slot
{
    int index;
    const char* survivor;
    const char* spectrum;
    const char* blind;
    const char* berserker;
    const char* statue;
};

// Slots 22 to 26 are empty in every table; only the berserker gives slots 12 to 16 run clips and
// slot 28 "berserkerIdle", the clip MonsterFixture uses for its extra idle, and the statue has no
// clips in slots 12 to 16.
const Slot SLOTS[] = {
    {0, "idle", "idle", "idle", "idle", "idle"},
    {1, "crouch", "", "", "", ""},
    {2, "slowWalk", "walking", "walking", "walking", "walking"},
    {3, "slowWalk45Right", "walk45Right", "walk45Right", "walk45Right", "walk45Right"},
    {4, "slowWalk45Left", "walk45Left", "walk45Left", "walk45Left", "walk45Left"},
    {5, "slowStrafeRight", "walkStrafeRight", "walkStrafeRight", "walkStrafeRight", "walkStrafeRight"},
    {6, "slowStrafeLeft", "walkStrafeLeft", "walkStrafeLeft", "walkStrafeLeft", "walkStrafeLeft"},
    {7, "crouchWalk", "", "", "", ""},
    {8, "crouch45Right", "", "", "", ""},
    {9, "crouch45Left", "", "", "", ""},
    {10, "crouchStrafeRight", "", "", "", ""},
    {11, "crouchStrafeLeft", "", "", "", ""},
    {12, "walking", "walking", "walking", "run", ""},
    {13, "walking45Right", "walk45Right", "walk45Right", "run45Right", ""},
    {14, "walking45Left", "walk45Left", "walk45Left", "run45Left", ""},
    {15, "strafeRight", "walkStrafeRight", "walkStrafeRight", "runStrafeRight", ""},
    {16, "strafeLeft", "walkStrafeLeft", "walkStrafeLeft", "runStrafeLeft", ""},
    {17, "crouchWalk", "", "", "", ""},
    {18, "crouch45Right", "", "", "", ""},
    {19, "crouch45Left", "", "", "", ""},
    {20, "crouchStrafeRight", "", "", "", ""},
    {21, "crouchStrafeLeft", "", "", "", ""},
    {22, "", "", "", "", ""},
    {23, "", "", "", "", ""},
    {24, "", "", "", "", ""},
    {25, "", "", "", "", ""},
    {26, "", "", "", "", ""},
    {27, "running", "attack", "attack01", "attack", "attack"},
    {28, "running45Right", "", "", "berserkerIdle", ""},
};

TEST(CharacterNames, ClipTablesOfEveryKind)
{
    const auto survivor = tolvek::fillHumanAnimationNames();
    const auto spectrum = tolvek::fillSpectrumAnimationNames();
    const auto blind = tolvek::fillBlindAnimationNames();
    const auto berserker = tolvek::fillBerserkerAnimationNames();
    const auto statue = tolvek::fillStatueAnimationNames();
    for (const Slot& slot : SLOTS)
    {
        SCOPED_TRACE(slot.index);
        EXPECT_EQ(slot.survivor, survivor->at(slot.index));
        EXPECT_EQ(slot.spectrum, spectrum->at(slot.index));
        EXPECT_EQ(slot.blind, blind->at(slot.index));
        EXPECT_EQ(slot.berserker, berserker->at(slot.index));
        EXPECT_EQ(slot.statue, statue->at(slot.index));
    }
    // Only the survivor table goes past slot 28, up to 30; reading 31 there or 29 in the statue
    // table throws out_of_range, so at() is bounds-checked.
    EXPECT_EQ("running45Left", survivor->at(29));
    EXPECT_EQ("death", survivor->at(30));
    EXPECT_THROW(survivor->at(31), std::out_of_range);
    EXPECT_THROW(statue->at(29), std::out_of_range);
}

} // namespace

// The rules that need no window: object kinds, spawn point keys, the stage
// database over a folder and the item table.

#include <fstream>
#include <stdexcept>
#include <string>

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "game/rules/ItemDatabase.h"
#include "game/rules/ObjectMasks.h"
#include "game/rules/StageBuilder.h"
#include "game/rules/StageDatabase.h"
#include "harness/FakeSound.h"

namespace
{

// Checks rule tables against fixed rows: how an object mask splits into an object kind and the
// item that unlocks it, how a spawn point key yields its id, how the stage database lists the
// stage files under a folder, and what the item table holds once loaded. Each parameterised suite
// runs every row through one expectation. The stage fixture writes a fresh temporary folder for
// each test and removes it afterwards. The item tests load a new ItemDatabase through a sound
// factory that records each requested name.
struct MaskCase
{
    // The rows expect the item to be the offset into the kind's range: 1037 is a door opened by
    // item 37, 1512 a drawer by item 12, 2499 a barricade by item 499, while 999, 2500 and 502
    // fall in no range.
    int mask;
    tolvek::ObjectKind kind;
    // Zero when the mask has no kind or names no item, as for 1000 and every out-of-range mask.
    int item;
};

class ObjectMaskTest : public ::testing::TestWithParam<MaskCase>
{
};

TEST_P(ObjectMaskTest, KindAndUnlockingItemFollowFromTheMask)
{
    const MaskCase& row = GetParam();
    EXPECT_EQ(row.kind, tolvek::objectKind(row.mask));
    EXPECT_EQ(row.item, tolvek::unlockingItem(row.mask));
}

INSTANTIATE_TEST_SUITE_P(Masks, ObjectMaskTest,
                         ::testing::Values(MaskCase{999, tolvek::ObjectKind::NONE, 0},
                                           MaskCase{1000, tolvek::ObjectKind::DOOR, 0},
                                           MaskCase{1037, tolvek::ObjectKind::DOOR, 37},
                                           MaskCase{1512, tolvek::ObjectKind::DRAWER, 12},
                                           MaskCase{2036, tolvek::ObjectKind::BARRICADE, 36},
                                           MaskCase{2499, tolvek::ObjectKind::BARRICADE, 499},
                                           MaskCase{2500, tolvek::ObjectKind::NONE, 0},
                                           MaskCase{502, tolvek::ObjectKind::NONE, 0}));

struct KeyCase
{
    const char* value;
    int id; // -1: the build fails
};

class SpawnPointKeyTest : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(SpawnPointKeyTest, TheIdIsThePieceAfterTheFirstDot)
{
    const KeyCase& row = GetParam();
    if (row.id >= 0)
        EXPECT_EQ(row.id, tolvek::StageBuilder::spawnPointId(row.value));
    else
        EXPECT_THROW(tolvek::StageBuilder::spawnPointId(row.value), std::runtime_error) << row.value;
}

// The id is the text between the first dot and the next one, so "a.7.9" gives 7; a key with no
// dot, nothing after the dot, a non-digit, trailing non-digits or no text at all must throw.
INSTANTIATE_TEST_SUITE_P(Keys, SpawnPointKeyTest,
                         ::testing::Values(KeyCase{"point.12", 12}, KeyCase{"a.7.9", 7},
                                           KeyCase{"point12", -1}, KeyCase{"point.", -1}, KeyCase{"point.x", -1},
                                           KeyCase{"point.1x", -1}, KeyCase{"", -1}));

class StageDatabaseTest : public ::testing::Test
{
protected:
    // Writes six files with the same minimal content: two plain stages, the menu background, a
    // wrong extension, an upper-case extension and a stage in a subfolder; create_directories
    // makes sub/ before the stream opens it.
    void SetUp() override
    {
        for (const char* name : {"b.stage", "a_b.stage", "menu_background.stage", "c.txt", "e.Stage", "sub/d_e.stage"})
        {
            boost::filesystem::create_directories((folder / name).parent_path());
            std::ofstream(folder / name) << "stage x { scene x }\n";
        }
    }
    void TearDown() override { boost::filesystem::remove_all(folder); }

    // unique_path replaces each % with a random hex digit, so repeated or parallel runs never
    // share a folder.
    const boost::filesystem::path folder =
        boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("ombrix-stages-%%%%-%%%%");
};

TEST_F(StageDatabaseTest, StagesAreNumberedInByteOrderWithoutTheMenuBackground)
{
    // The constructor prints its listing, so stdout is captured to compare it byte for byte.
    testing::internal::CaptureStdout();
    tolvek::StageDatabase database(folder.string());
    // Only a_b, b and sub/d_e are listed: c.txt and e.Stage are skipped, so the extension match is
    // case-sensitive, the subfolder is searched and underscores read back as spaces.
    EXPECT_EQ("\nID: 0 - Stage: a b\nID: 1 - Stage: b\nID: 2 - Stage: d e", testing::internal::GetCapturedStdout());

    EXPECT_EQ(3, database.getStageCount());
    EXPECT_EQ(0, database.getStageId("a b"));
    EXPECT_EQ(2, database.getStageId("d e"));
    EXPECT_EQ(-1, database.getStageId("a_b")); // the file-name form is no display name
    EXPECT_EQ(-1, database.getStageId("menu background"));
    EXPECT_EQ("b", database.getStageName(1));
    // Ids past either end give the fallback name instead of throwing.
    EXPECT_EQ("Invalid Stage", database.getStageName(99));
    EXPECT_EQ("Invalid Stage", database.getStageName(-1));
    EXPECT_EQ((std::list<std::string>{"a b", "b", "d e"}), *database.getStageNames());
    // fileNameForm maps back from display name to file name, spaces to underscores.
    EXPECT_EQ("Black_Lake_Woods", tolvek::StageDatabase::fileNameForm("Black Lake Woods"));
}

TEST_F(StageDatabaseTest, AMissingFolderFails)
{
    // A folder that does not exist makes the constructor throw.
    EXPECT_ANY_THROW(tolvek::StageDatabase((folder / "none").string()));
}

// A streamed sound that loops until the table says otherwise.
boost::shared_ptr<audio::Sound> quietSound(const std::string& name)
{
    auto sound = boost::make_shared<harness::FakeSound>();
    sound->name = name;
    sound->streamed = true;
    // Set to true so that the item test can see the table itself turn looping off.
    sound->loop = true;
    return sound;
}

struct ItemCase
{
    int id;
    const char* name;
    const char* icon;
    const char* sound;
};

class ItemTableTest : public ::testing::TestWithParam<ItemCase>
{
};

TEST_P(ItemTableTest, EveryIdHasItsNameIconAndSound)
{
    // Each row loads its own table, so no state carries between rows.
    tolvek::ItemDatabase items;
    items.load(quietSound);
    const ItemCase& row = GetParam();
    boost::shared_ptr<tolvek::ItemData> item = items.getItem(row.id);
    ASSERT_TRUE(item);
    EXPECT_EQ(row.name, item->getName());
    EXPECT_EQ(row.icon, item->getIcon());
    // The cast succeeds only when the item holds the sound object the factory made, which lets the
    // requested name be checked.
    auto sound = boost::dynamic_pointer_cast<harness::FakeSound>(item->getSound());
    ASSERT_TRUE(sound);
    EXPECT_EQ(row.sound, sound->name);
    EXPECT_FALSE(sound->loop);
}

// Ids 0, 20 and 184 have no row and return the fallback item instead of null; 184 is one past the
// last id, 183.
INSTANTIATE_TEST_SUITE_P(
    Rows, ItemTableTest,
    ::testing::Values(ItemCase{0, "Invalid Item", "icon_key.png", "key_picking.ogg"},
                      ItemCase{20, "Invalid Item", "icon_key.png", "key_picking.ogg"},
                      ItemCase{184, "Invalid Item", "icon_key.png", "key_picking.ogg"},
                      ItemCase{1, "Rusty Key", "icon_key.png", "key_picking.ogg"},
                      ItemCase{15, "Bar key", "icon_keybar.png", "key_picking.ogg"},
                      ItemCase{16, "Rusty key", "icon_key.png", "key_picking.ogg"},
                      ItemCase{36, "Silver Key", "icon_key3.png", "key_picking.ogg"},
                      ItemCase{60, "Numeric Code", "icon_paper.png", "paper.ogg"},
                      ItemCase{117, "Hammer", "icon_hammer.png", "metal.ogg"},
                      ItemCase{155, "Bolt Cutter", "bolt_cutter.png", "metal.ogg"},
                      ItemCase{183, "Iron Key", "Iron_key.png", "key_picking.ogg"}));

TEST(ItemTable, LoadingTwiceKeepsExactlyTheTableRows)
{
    tolvek::ItemDatabase items;
    items.load(quietSound);
    items.load(quietSound);
    // Ids 1 to 183 without 20 make 182, so the second load replaces the rows instead of adding to
    // them.
    EXPECT_EQ(182, items.getItemCount());
    for (int id = 1; id <= 183; ++id)
        EXPECT_EQ(id != 20, items.isItem(id)) << id;
}

TEST(ItemTable, ABadLookupIsANamedErrorNeverAnEmptyItem)
{
    tolvek::ItemDatabase items;
    try
    {
        // Looking up before any load throws a logic_error with exactly this text.
        items.getItem(1);
        ADD_FAILURE() << "an item before the table is loaded";
    }
    catch (const std::logic_error& error)
    {
        EXPECT_STREQ("The item table is used before it is loaded", error.what());
    }
    // Gives a null sound for paper.ogg only, so load must reject the missing sound and name it in
    // its error.
    auto withoutPaper = [](const std::string& name) {
        return name == "paper.ogg" ? boost::shared_ptr<audio::Sound>() : quietSound(name);
    };
    try
    {
        items.load(withoutPaper);
        ADD_FAILURE() << "a table without its paper sound";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ("Couldn't load the item sound \"paper.ogg\"", error.what());
    }
}

} // namespace

// The items a survivor holds and what its window is told.

#include <string>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "characters/SurvivorFixture.h"
#include "game/rules/InventoryItems.h"
#include "game/rules/Item.h"
#include "game/rules/ItemDatabase.h"
#include "harness/FakeSound.h"

namespace
{

// Records each shown slot with the item's icon and counts closes, in place of an on-screen window.
class RecordingWindow : public tolvek::InventoryWindow
{
public:
    void showItem(int slot, boost::shared_ptr<tolvek::ItemData> data) override
    {
        slots.emplace_back(slot, data->getIcon());
    }
    void close() override { ++closes; }
    std::vector<std::pair<int, std::string>> slots;
    int closes = 0;
};

class InventoryItemsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tolvek::ItemDatabase::getInstance()->load([this](const std::string& name) {
            // One sound per name, created on first request and then reused, so plays add up per
            // file.
            auto& sound = sounds[name];
            if (!sound)
                sound = boost::make_shared<harness::FakeSound>();
            return sound;
        });
    }

    // Names never requested give 0; operator[] leaves an empty entry behind, which the null check
    // handles.
    int plays(const std::string& name) { return sounds[name] ? sounds[name]->plays : 0; }

    std::map<std::string, boost::shared_ptr<harness::FakeSound>> sounds;
    boost::shared_ptr<RecordingWindow> window = boost::make_shared<RecordingWindow>();
};

TEST_F(InventoryItemsTest, IdsFillTheNextSlotOnceInTheOrderObtained)
{
    tolvek::InventoryItems inventory(window);
    const auto second = boost::make_shared<tolvek::Item>(5);
    // Three additions with ids 5, 12, 5: the second 5 replaces the first in slot 0 instead of
    // taking a new slot.
    for (const auto& item : {boost::make_shared<tolvek::Item>(5), boost::make_shared<tolvek::Item>(12), second})
        inventory.addItem(item, true);

    ASSERT_EQ(2u, inventory.getItems().size());
    EXPECT_EQ(second, inventory.getItems()[0]);
    EXPECT_EQ(12, inventory.getItems()[1]->getId());
    EXPECT_TRUE(inventory.hasItem(12));
    EXPECT_FALSE(inventory.hasItem(13));
    // The window is told of slots 1 and 2 only, numbered from 1, and the sound plays twice across
    // the three additions.
    const std::vector<std::pair<int, std::string>> shown = {{1, "icon_key.png"}, {2, "icon_key3.png"}};
    EXPECT_EQ(shown, window->slots);
    EXPECT_EQ(2, plays("key_picking.ogg"));
}

TEST_F(InventoryItemsTest, QuietItemsAndWindowlessInventoriesPlayNothing)
{
    tolvek::InventoryItems local(window);
    tolvek::InventoryItems remote;
    // A quiet item still reaches the window; an inventory without a window keeps its item but
    // plays nothing.
    local.addItem(boost::make_shared<tolvek::Item>(13), false);
    remote.addItem(boost::make_shared<tolvek::Item>(88), true);
    EXPECT_EQ(0, plays("metal.ogg"));
    EXPECT_EQ(1u, window->slots.size());
    EXPECT_TRUE(remote.hasItem(88));
}

TEST_F(InventoryItemsTest, ClearingEmptiesTheItemsAndClosesTheWindowOnce)
{
    tolvek::InventoryItems empty(window);
    // Two clears of an empty inventory close the window once.
    empty.clear();
    empty.clear();
    EXPECT_EQ(1, window->closes);

    // Clearing without a window just drops the items.
    tolvek::InventoryItems held;
    held.addItem(boost::make_shared<tolvek::Item>(7), false);
    held.clear();
    EXPECT_TRUE(held.getItems().empty());
    EXPECT_FALSE(held.hasItem(7));
}

} // namespace

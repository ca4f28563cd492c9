#pragma once

#include <vector>

#include <boost/shared_ptr.hpp>

#include "game/characters/survivors/ItemActions.h"

namespace tolvek
{

class ItemData;

// The on-screen side of the local player's inventory.
class InventoryWindow
{
public:
    virtual ~InventoryWindow() = default;
    // Slots count from 1, in the order the items were obtained.
    virtual void showItem(int slot, boost::shared_ptr<ItemData> data) = 0;
    // Takes the window off the screen for good.
    virtual void close() = 0;
};

// The items a survivor holds, by id, in the order obtained. Only the local
// player's has a window, and only that one plays the pick-up sounds.
class InventoryItems : public Inventory
{
public:
    explicit InventoryItems(boost::shared_ptr<InventoryWindow> window = nullptr);

    bool hasItem(int id) const override;
    void clear() override;
    // A held id keeps its place and slot; the new object replaces the old one.
    void addItem(boost::shared_ptr<Item> item, bool playSound) override;
    std::vector<boost::shared_ptr<Item>> getItems() const override { return items; }

private:
    std::vector<boost::shared_ptr<Item>> items;
    boost::shared_ptr<InventoryWindow> window;
};

} // namespace tolvek

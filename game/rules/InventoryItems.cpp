/*
 * Keeps the held items in a vector in pick-up order and shows each new id on the optional window,
 * in the slot numbered by the vector's size right after the push.
 */
#include "game/rules/InventoryItems.h"

#include <algorithm>

#include "engine/media/audio/Sound.h"
#include "game/rules/Item.h"
#include "game/rules/ItemDatabase.h"

namespace tolvek
{

InventoryItems::InventoryItems(boost::shared_ptr<InventoryWindow> window) : window(window) {}

bool InventoryItems::hasItem(int id) const
{
    return std::any_of(items.begin(), items.end(),
                       [id](const boost::shared_ptr<Item>& item) { return item->getId() == id; });
}

void InventoryItems::clear()
{
    items.clear();
    if (window)
        window->close();
    // Once the window is dropped here, later additions neither show on screen nor play a sound.
    window.reset();
}

void InventoryItems::addItem(boost::shared_ptr<Item> item, bool playSound)
{
    if (!item)
        return;
    for (boost::shared_ptr<Item>& held : items)
        if (held->getId() == item->getId())
        {
            // A repeated id swaps in the new object silently: no sound, no new slot.
            held = item;
            return;
        }
    items.push_back(item);
    if (!window)
        return;
    const boost::shared_ptr<ItemData> data = ItemDatabase::getInstance()->getItem(item->getId());
    if (playSound && data->getSound())
        data->getSound()->play();
    window->showItem(static_cast<int>(items.size()), data);
}

} // namespace tolvek

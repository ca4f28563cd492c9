/*
 * Shows item icons in the inventory layout's slot widgets, named "Item" followed by the slot
 * number. The layout is loaded and shown at construction. After close(), showItem and close do
 * nothing.
 */
#include "game/ui/InventorySlotsWindow.h"

#include <stdexcept>
#include <string>

#include <MyGUI.h>

#include "game/rules/ItemData.h"

namespace tolvek
{

InventorySlotsWindow::InventorySlotsWindow(gui::GuiSystem& guiSystem) : layout(guiSystem.loadLayout("Inventory.layout"))
{
    layout->show();
}

void InventorySlotsWindow::showItem(int slot, boost::shared_ptr<ItemData> data)
{
    if (!layout || !data)
        return;
    try
    {
        // Slot 3 looks up widget "Item3" and sets its image to the item's icon texture.
        layout->findWidget("Item" + std::to_string(slot))->castType<MyGUI::ImageBox>()->setImageTexture(data->getIcon());
    }
    catch (const std::exception&)
    {
        // More items than slots: the rest are held without a picture.
    }
}

void InventorySlotsWindow::close()
{
    if (!layout)
        return;
    // The pointer is reset after unloading, so a second close returns at once.
    layout->unload();
    layout.reset();
}

} // namespace tolvek

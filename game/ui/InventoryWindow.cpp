/*
 * Shows the inventory layout from construction and fills its numbered image slots in the order ids
 * first arrive. Closing empties the list and unloads the layout; after that, ids are still
 * recorded but draw nothing.
 */
#include "game/ui/InventoryWindow.h"

#include <algorithm>
#include <stdexcept>

#include <MyGUI.h>

namespace tolvek
{

InventoryWindow::InventoryWindow(gui::GuiSystem& guiSystem) : layout(guiSystem.loadLayout("Inventory.layout"))
{
    layout->show();
}

void InventoryWindow::addItem(int itemId, const std::string& icon)
{
    if (std::find(shown.begin(), shown.end(), itemId) != shown.end())
        return;
    shown.push_back(itemId);
    if (!layout)
        return;
    try
    {
        // The slot number is the list's size after the push, so the first new id fills Item1 and
        // the third fills Item3.
        layout->findWidget("Item" + std::to_string(shown.size()))->castType<MyGUI::ImageBox>()->setImageTexture(icon);
    }
    catch (const std::exception&)
    {
        // More items than slots: the rest are held without a picture.
    }
}

void InventoryWindow::close()
{
    shown.clear();
    if (!layout)
        return;
    layout->unload();
    layout.reset();
}

} // namespace tolvek

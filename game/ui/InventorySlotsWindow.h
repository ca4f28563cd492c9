#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/media/gui/GuiLayout.h"
#include "engine/media/gui/GuiSystem.h"
#include "game/rules/InventoryItems.h"

namespace tolvek
{

// The local survivor's items on screen, as pictures in the slots "Item1" on
// of "Inventory.layout". The window is shown from creation until it is
// closed, when its widgets are destroyed for good.
class InventorySlotsWindow : public InventoryWindow
{
public:
    explicit InventorySlotsWindow(gui::GuiSystem& guiSystem);
    InventorySlotsWindow(const InventorySlotsWindow&) = delete;
    InventorySlotsWindow& operator=(const InventorySlotsWindow&) = delete;

    // A slot beyond the layout's, or any slot once closed, shows nothing.
    void showItem(int slot, boost::shared_ptr<ItemData> data) override;
    void close() override;

    bool isOpen() const { return layout != nullptr; }

private:
    boost::shared_ptr<gui::GuiLayout> layout;
};

} // namespace tolvek

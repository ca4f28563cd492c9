#pragma once

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "engine/media/gui/GuiLayout.h"
#include "engine/media/gui/GuiSystem.h"

namespace tolvek
{

// The local survivor's items on screen, as pictures in the slots "Item1" on,
// in the order they were first obtained. The window is shown from creation
// until it is closed, when its widgets are destroyed for good.
class InventoryWindow
{
public:
    explicit InventoryWindow(gui::GuiSystem& guiSystem);
    virtual ~InventoryWindow() = default;
    InventoryWindow(const InventoryWindow&) = delete;
    InventoryWindow& operator=(const InventoryWindow&) = delete;

    // An id already shown changes no picture; one beyond the layout's slots
    // is kept without a picture.
    void addItem(int itemId, const std::string& icon);
    // Unloads the window; later items are no longer shown.
    void close();

    bool isOpen() const { return layout != nullptr; }
    const std::vector<int>& getShownItems() const { return shown; }

private:
    boost::shared_ptr<gui::GuiLayout> layout;
    std::vector<int> shown;
};

} // namespace tolvek

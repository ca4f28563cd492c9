#pragma once

#include <string>

#include <MyGUI_ComboBox.h>

namespace gui
{

// Answers choices in one combo box by the chosen item's text, while both live:
// the handler takes its delegates back when it goes, and forgets a combo box
// that goes first.
class ComboboxHandler
{
public:
    explicit ComboboxHandler(MyGUI::ComboBox* combobox);
    virtual ~ComboboxHandler();
    ComboboxHandler(const ComboboxHandler&) = delete;
    ComboboxHandler& operator=(const ComboboxHandler&) = delete;

    virtual void onItemSelected(const std::string& item) = 0;

    void addItem(const std::string& item);
    // Selects the first item with that text (none when no item has it),
    // without calling onItemSelected.
    void selectItem(const std::string& item);

protected:
    // Empty once the combo box is gone.
    MyGUI::ComboBox* combobox;

private:
    void onChoice(MyGUI::ComboBox* sender, size_t index);
    void onComboboxDestroyed(MyGUI::Widget* sender);
};

} // namespace gui

#include "engine/media/gui/ComboboxHandler.h"

namespace gui
{

ComboboxHandler::ComboboxHandler(MyGUI::ComboBox* combobox) : combobox(combobox)
{
    // These two replace what was bound before.
    combobox->eventComboAccept = MyGUI::newDelegate(this, &ComboboxHandler::onChoice);
    combobox->eventComboChangePosition = MyGUI::newDelegate(this, &ComboboxHandler::onChoice);
}

void ComboboxHandler::addItem(const std::string& item)
{
    combobox->addItem(item, MyGUI::Any::Null);
}

void ComboboxHandler::selectItem(const std::string& item)
{
    combobox->setIndexSelected(combobox->findItemIndexWith(item));
}

void ComboboxHandler::onChoice(MyGUI::ComboBox* /*sender*/, size_t index)
{
    if (index >= combobox->getItemCount())
        return; // the selection was cleared: there is no item text
    // Keys move through the open list without changing the box's text; the
    // choice is taken at once, so the box shows it at once.
    combobox->setIndexSelected(index);
    onItemSelected(combobox->getItemNameAt(index).asUTF8());
}

} // namespace gui

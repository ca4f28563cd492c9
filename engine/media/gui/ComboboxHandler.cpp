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
    onItemSelected(combobox->getItemNameAt(index).asUTF8());
}

} // namespace gui

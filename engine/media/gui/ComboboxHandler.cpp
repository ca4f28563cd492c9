#include "engine/media/gui/ComboboxHandler.h"

namespace gui
{

// As for a button's handler: no delegate of a handler outlives it.
ComboboxHandler::ComboboxHandler(MyGUI::ComboBox* combobox) : combobox(combobox)
{
    // These two replace what was bound before.
    combobox->eventComboAccept = MyGUI::newDelegate(this, &ComboboxHandler::onChoice);
    combobox->eventComboChangePosition = MyGUI::newDelegate(this, &ComboboxHandler::onChoice);
    combobox->eventWidgetDestroyed += MyGUI::newDelegate(this, &ComboboxHandler::onComboboxDestroyed);
}

ComboboxHandler::~ComboboxHandler()
{
    if (!combobox)
        return;
    combobox->eventComboAccept -= MyGUI::newDelegate(this, &ComboboxHandler::onChoice);
    combobox->eventComboChangePosition -= MyGUI::newDelegate(this, &ComboboxHandler::onChoice);
    combobox->eventWidgetDestroyed -= MyGUI::newDelegate(this, &ComboboxHandler::onComboboxDestroyed);
}

void ComboboxHandler::addItem(const std::string& item)
{
    if (combobox)
        combobox->addItem(item, MyGUI::Any::Null);
}

void ComboboxHandler::selectItem(const std::string& item)
{
    if (combobox)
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

void ComboboxHandler::onComboboxDestroyed(MyGUI::Widget* /*sender*/)
{
    combobox = nullptr;
}

} // namespace gui

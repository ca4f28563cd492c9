/*
 * Each click flips the button's selected state and reports the new state; setChecked changes the
 * state without reporting it.
 */
#include "engine/media/gui/CheckboxHandler.h"

namespace gui
{

CheckboxHandler::CheckboxHandler(MyGUI::Button* button) : ButtonHandler(button), button(button) {}

void CheckboxHandler::onClick()
{
    button->setStateSelected(!button->getStateSelected());
    onCheckChanged(button->getStateSelected());
}

void CheckboxHandler::setChecked(bool selected)
{
    button->setStateSelected(selected);
}

} // namespace gui

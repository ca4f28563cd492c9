/*
 * Runs the buttons that show and change key bindings. A click shows the waiting caption, hides the
 * mouse cursor, disables the layout and starts a key capture. Each binding subclass reads and
 * writes its key through a pointer to one Controls field. The pause binding also accepts Escape,
 * and the accept binding also passes its key on to the GUI system.
 */
#include "game/ui/ControlButtonHandler.h"

#include <MyGUI_TextBox.h>

#include "game/ui/CloseKeys.h"
#include "game/ui/KeyCapture.h"

namespace tolvek
{

ControlButtonHandler::ControlButtonHandler(MyGUI::Widget* button, boost::shared_ptr<gui::GuiLayout> layout,
                                           boost::shared_ptr<TolvekSave> settings,
                                           boost::shared_ptr<input::ButtonTranslator> translator)
    : ButtonHandler(button), settings(settings), layout(layout), translator(translator),
      mouseCursor(gui::MouseCursor::getInstance())
{
}

void ControlButtonHandler::onClick()
{
    widget->castType<MyGUI::TextBox>()->setCaption(WAITING_CAPTION);
    mouseCursor->hide();
    // With the layout disabled, no other button can be clicked while a key is awaited.
    layout->disable();
    waitingForKey = true;
    KeyCapture::getInstance()->begin();
}

void ControlButtonHandler::refreshCaption()
{
    const std::int32_t code = getKey();
    // Code 0 means nothing is bound, and it shows as UNASSIGNED.
    widget->castType<MyGUI::TextBox>()->setCaption(code == 0 ? UNASSIGNED : translator->getButtonName(code));
}

bool ControlButtonHandler::acceptsKey(int code) const
{
    // Escape always closes the settings windows, so most bindings refuse it.
    return code != ESCAPE_CODE;
}

void ControlButtonHandler::stopWaiting()
{
    waitingForKey = false;
}

BindingButtonHandler::BindingButtonHandler(MyGUI::Widget* button, boost::shared_ptr<gui::GuiLayout> layout,
                                           boost::shared_ptr<TolvekSave> settings,
                                           boost::shared_ptr<input::ButtonTranslator> translator, Field field)
    : ControlButtonHandler(button, layout, settings, translator), field(field)
{
    refreshCaption();
}

std::int32_t BindingButtonHandler::getKey() const
{
    // The field given to the constructor picks which control this button reads and writes.
    return (*settings->controls).*field;
}

void BindingButtonHandler::setKey(int code)
{
    (*settings->controls).*field = code;
}

PauseButtonHandler::PauseButtonHandler(MyGUI::Widget* button, boost::shared_ptr<gui::GuiLayout> layout,
                                       boost::shared_ptr<TolvekSave> settings,
                                       boost::shared_ptr<input::ButtonTranslator> translator)
    : BindingButtonHandler(button, layout, settings, translator, &Controls::pause)
{
}

bool PauseButtonHandler::acceptsKey(int /*code*/) const
{
    // Pause is the one binding that also takes Escape.
    return true;
}

GuiAcceptButtonHandler::GuiAcceptButtonHandler(MyGUI::Widget* button, boost::shared_ptr<gui::GuiLayout> layout,
                                               boost::shared_ptr<TolvekSave> settings,
                                               boost::shared_ptr<input::ButtonTranslator> translator,
                                               boost::shared_ptr<gui::GuiSystem> guiSystem)
    : BindingButtonHandler(button, layout, settings, translator, &Controls::guiAccept), guiSystem(guiSystem)
{
    // The stored key is handed on at once, so it counts before any rebinding.
    guiSystem->setAcceptButton(getKey());
}

void GuiAcceptButtonHandler::setKey(int code)
{
    // The GUI system and the stored setting get the same code, keeping the two in step.
    guiSystem->setAcceptButton(code);
    BindingButtonHandler::setKey(code);
}

} // namespace tolvek

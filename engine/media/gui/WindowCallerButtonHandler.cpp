/*
 * Holds both windows, so that a click opens target from caller, with the caller disabled or hidden
 * as keepCaller says.
 */
#include "engine/media/gui/WindowCallerButtonHandler.h"

namespace gui
{

WindowCallerButtonHandler::WindowCallerButtonHandler(MyGUI::Widget* button, boost::shared_ptr<GuiLayout> caller,
                                                     boost::shared_ptr<GuiLayout> target, bool keepCaller)
    : ButtonHandler(button), caller(caller), target(target), keepCaller(keepCaller)
{
}

void WindowCallerButtonHandler::onClick()
{
    target->showFrom(caller, keepCaller);
}

} // namespace gui

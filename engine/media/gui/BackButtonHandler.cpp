/*
 * A click hides the given layout and brings back whichever window opened it.
 */
#include "engine/media/gui/BackButtonHandler.h"

namespace gui
{

BackButtonHandler::BackButtonHandler(MyGUI::Widget* button, boost::shared_ptr<GuiLayout> layout)
    : ButtonHandler(button), layout(layout)
{
}

void BackButtonHandler::onClick()
{
    layout->hide(true);
}

} // namespace gui

#include "engine/media/gui/ButtonHandler.h"

#include <MyGUI_Widget.h>

namespace gui
{

// The widget keeps a plain pointer to this handler, so the handler must live
// as long as the widget can be clicked.
ButtonHandler::ButtonHandler(MyGUI::Widget* widget) : widget(widget)
{
    widget->eventMouseButtonClick += MyGUI::newDelegate(this, &ButtonHandler::onWidgetClick);
}

void ButtonHandler::show()
{
    widget->setVisible(true);
}

void ButtonHandler::hide()
{
    widget->setVisible(false);
}

void ButtonHandler::onWidgetClick(MyGUI::Widget* /*sender*/)
{
    onClick();
}

} // namespace gui

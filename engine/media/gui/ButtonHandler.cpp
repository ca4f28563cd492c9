#include "engine/media/gui/ButtonHandler.h"

#include <MyGUI_Widget.h>

namespace gui
{

// The widget holds plain pointers to this handler: left behind, they would
// call freed memory, and a handler made later at the same address would be
// refused as the same delegate.
ButtonHandler::ButtonHandler(MyGUI::Widget* widget) : widget(widget)
{
    widget->eventMouseButtonClick += MyGUI::newDelegate(this, &ButtonHandler::onWidgetClick);
    widget->eventWidgetDestroyed += MyGUI::newDelegate(this, &ButtonHandler::onWidgetDestroyed);
}

ButtonHandler::~ButtonHandler()
{
    if (!widget)
        return;
    widget->eventMouseButtonClick -= MyGUI::newDelegate(this, &ButtonHandler::onWidgetClick);
    widget->eventWidgetDestroyed -= MyGUI::newDelegate(this, &ButtonHandler::onWidgetDestroyed);
}

void ButtonHandler::show()
{
    if (widget)
        widget->setVisible(true);
}

void ButtonHandler::hide()
{
    if (widget)
        widget->setVisible(false);
}

void ButtonHandler::onWidgetClick(MyGUI::Widget* /*sender*/)
{
    onClick();
}

void ButtonHandler::onWidgetDestroyed(MyGUI::Widget* /*sender*/)
{
    widget = nullptr;
}

} // namespace gui

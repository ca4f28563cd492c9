#pragma once

#include <MyGUI_WidgetDefines.h>

namespace gui
{

// Answers clicks on one widget of a layout, while both live: the handler takes
// its delegates back when it goes, and forgets a widget that goes first.
class ButtonHandler
{
public:
    explicit ButtonHandler(MyGUI::Widget* widget);
    virtual ~ButtonHandler();
    ButtonHandler(const ButtonHandler&) = delete;
    ButtonHandler& operator=(const ButtonHandler&) = delete;

    virtual void onClick() = 0;

    void show();
    void hide();

protected:
    // Empty once the widget is gone.
    MyGUI::Widget* widget;

private:
    void onWidgetClick(MyGUI::Widget* sender);
    void onWidgetDestroyed(MyGUI::Widget* sender);
};

} // namespace gui

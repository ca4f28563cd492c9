#pragma once

#include <MyGUI_WidgetDefines.h>

namespace gui
{

// Answers clicks on one widget of a layout.
class ButtonHandler
{
public:
    explicit ButtonHandler(MyGUI::Widget* widget);
    virtual ~ButtonHandler() = default;
    ButtonHandler(const ButtonHandler&) = delete;
    ButtonHandler& operator=(const ButtonHandler&) = delete;

    virtual void onClick() = 0;

    void show();
    void hide();

protected:
    MyGUI::Widget* widget;

private:
    void onWidgetClick(MyGUI::Widget* sender);
};

} // namespace gui

#pragma once

#include <string>

#include <boost/shared_ptr.hpp>
#include <MyGUI_WidgetDefines.h>

namespace MyGUI
{
class TextBox;
}

namespace gui
{
class GuiLayout;
}

namespace tolvek
{

// A message box over another window, which stays disabled until OK.
class WarningMessageHandler
{
public:
    explicit WarningMessageHandler(boost::shared_ptr<gui::GuiLayout> layout);
    virtual ~WarningMessageHandler();
    WarningMessageHandler(const WarningMessageHandler&) = delete;
    WarningMessageHandler& operator=(const WarningMessageHandler&) = delete;

    // The caller may be empty: then nothing is disabled.
    void show(const std::string& text, boost::shared_ptr<gui::GuiLayout> caller);
    void onOk(MyGUI::Widget* sender);

private:
    boost::shared_ptr<gui::GuiLayout> layout;
    MyGUI::Widget* okButton;
    MyGUI::TextBox* messageTextbox;
    boost::shared_ptr<gui::GuiLayout> caller;
};

} // namespace tolvek

#pragma once

#include <boost/shared_ptr.hpp>
#include <MyGUI_WidgetDefines.h>

namespace gui
{
class GuiLayout;
}

namespace tolvek
{

class ExitTrigger;

// Turns the login window into a notice that the master server cannot be
// reached: everything that would need it is disabled and only exit works.
class ServerDownWindowHandler
{
public:
    static constexpr const char MESSAGE[] = "Server is currently down for maintenance...";

    ServerDownWindowHandler(boost::shared_ptr<gui::GuiLayout> loginLayout, boost::shared_ptr<ExitTrigger> exitTrigger);
    virtual ~ServerDownWindowHandler();
    ServerDownWindowHandler(const ServerDownWindowHandler&) = delete;
    ServerDownWindowHandler& operator=(const ServerDownWindowHandler&) = delete;

private:
    void onExit(MyGUI::Widget* sender);

    boost::shared_ptr<ExitTrigger> exitTrigger;
    MyGUI::Widget* exitButton = nullptr;
};

} // namespace tolvek

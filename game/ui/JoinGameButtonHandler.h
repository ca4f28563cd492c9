#pragma once

#include <boost/shared_ptr.hpp>
#include <MyGUI_MultiListBox.h>

#include "engine/media/gui/ButtonHandler.h"
#include "engine/media/gui/GuiLayout.h"
#include "game/session/TolvekClient.h"
#include "game/ui/JoinGamePasswordWindowHandler.h"

namespace tolvek
{

// The join window's join button: joins the selected session at once when it
// is open, or asks for its password first.
class JoinGameButtonHandler : public gui::ButtonHandler
{
public:
    JoinGameButtonHandler(MyGUI::Widget* button, MyGUI::MultiListBox* sessionList,
                          boost::shared_ptr<gui::GuiLayout> passwordLayout,
                          boost::shared_ptr<JoinGamePasswordWindowHandler> passwordWindow,
                          boost::shared_ptr<tolvek_network::TolvekClient> client);

    void onClick() override { joinSelected(); }
    void joinSelected();

private:
    MyGUI::Widget* button;
    MyGUI::MultiListBox* sessionList;
    boost::shared_ptr<JoinGamePasswordWindowHandler> passwordWindow;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
};

} // namespace tolvek

#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>
#include <MyGUI_EditBox.h>

#include "engine/media/gui/BackButtonHandler.h"
#include "engine/media/gui/ButtonHandler.h"
#include "engine/media/gui/GuiLayout.h"
#include "game/session/TolvekClient.h"

namespace tolvek
{

// The password window's connect button: asks to join the chosen session with
// the typed password. Enter in the password box does the same.
class ConnectButtonHandler : public gui::ButtonHandler
{
public:
    ConnectButtonHandler(MyGUI::Widget* button, MyGUI::EditBox* passwordEditbox,
                         boost::shared_ptr<gui::GuiLayout> passwordLayout,
                         boost::shared_ptr<tolvek_network::TolvekClient> client);
    ~ConnectButtonHandler() override;

    void onClick() override;

    void setSessionId(std::int32_t id) { sessionId = id; }

private:
    void onAccept(MyGUI::EditBox* sender);

    MyGUI::EditBox* passwordEditbox;
    boost::shared_ptr<gui::GuiLayout> passwordLayout;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    std::int32_t sessionId = -1;
};

// The small window that asks for a protected session's password in place of
// the join window.
class JoinGamePasswordWindowHandler
{
public:
    JoinGamePasswordWindowHandler(boost::shared_ptr<gui::GuiLayout> joinLayout,
                                  boost::shared_ptr<gui::GuiLayout> passwordLayout,
                                  boost::shared_ptr<tolvek_network::TolvekClient> client);
    JoinGamePasswordWindowHandler(const JoinGamePasswordWindowHandler&) = delete;
    JoinGamePasswordWindowHandler& operator=(const JoinGamePasswordWindowHandler&) = delete;

    void open(std::int32_t sessionId);

private:
    boost::shared_ptr<gui::GuiLayout> joinLayout;
    boost::shared_ptr<gui::GuiLayout> passwordLayout;
    MyGUI::EditBox* passwordEditbox;
    boost::shared_ptr<ConnectButtonHandler> connectButtonHandler;
    boost::shared_ptr<gui::BackButtonHandler> cancelButtonHandler;
};

} // namespace tolvek

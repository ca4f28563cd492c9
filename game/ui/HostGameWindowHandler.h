#pragma once

#include <string>

#include <boost/shared_ptr.hpp>
#include <MyGUI_EditBox.h>

#include "engine/media/gui/BackButtonHandler.h"
#include "engine/media/gui/ButtonHandler.h"
#include "engine/media/gui/GuiLayout.h"
#include "engine/media/input/InputHandler.h"
#include "game/accounts/GuiReturnBinding.h"
#include "game/session/TolvekClient.h"

namespace tolvek
{

// Every session this game creates carries this tag before its name.
extern const char* const SESSION_NAME_PREFIX;

// The host window's create button: asks the master server for a new session
// and goes on to the lobby. Enter in either edit box does the same.
class CreateLobbyButtonHandler : public gui::ButtonHandler
{
public:
    CreateLobbyButtonHandler(MyGUI::Widget* button, boost::shared_ptr<gui::GuiLayout> hostLayout,
                             boost::shared_ptr<gui::GuiLayout> lobbyLayout,
                             boost::shared_ptr<tolvek_network::TolvekClient> client);
    ~CreateLobbyButtonHandler() override;

    void onClick() override;

private:
    void onAccept(MyGUI::EditBox* sender);

    boost::shared_ptr<gui::GuiLayout> hostLayout;
    boost::shared_ptr<gui::GuiLayout> lobbyLayout;
    MyGUI::EditBox* nameEditbox;
    MyGUI::EditBox* passwordEditbox;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
};

// The window in which the player names a new session and may protect it with
// a password.
class HostGameWindowHandler : public input::InputHandler
{
public:
    HostGameWindowHandler(boost::shared_ptr<gui::GuiLayout> hostLayout, boost::shared_ptr<gui::GuiLayout> lobbyLayout,
                          boost::shared_ptr<tolvek_network::TolvekClient> client,
                          boost::shared_ptr<GuiReturnBinding> bindings);
    HostGameWindowHandler(const HostGameWindowHandler&) = delete;
    HostGameWindowHandler& operator=(const HostGameWindowHandler&) = delete;

    void buttonPressed(int code, int device, unsigned char text) override;

private:
    boost::shared_ptr<gui::GuiLayout> hostLayout;
    boost::shared_ptr<CreateLobbyButtonHandler> createLobbyButtonHandler;
    boost::shared_ptr<gui::BackButtonHandler> backButtonHandler;
    boost::shared_ptr<GuiReturnBinding> bindings;
};

} // namespace tolvek

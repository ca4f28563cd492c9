/*
 * Declares the login window's handler, which as a NetworkObserver receives master-server packets
 * and disconnects. It holds shared pointers to the layouts it switches between and to the client,
 * profile, exit trigger and saved login. It also holds raw pointers to widgets found in the login
 * layout. Copying is deleted because the constructor registers delegates bound to this object and
 * the destructor removes them.
 */
#pragma once

#include <string>

#include <boost/shared_ptr.hpp>
#include <MyGUI_EditBox.h>
#include <MyGUI_TextBox.h>

#include "engine/media/gui/GuiLayout.h"
#include "engine/media/gui/WindowCallerButtonHandler.h"
#include "game/accounts/ExitTrigger.h"
#include "game/accounts/LoginSaver.h"
#include "game/accounts/PlayerProfile.h"
#include "game/accounts/RememberMeCheckboxHandler.h"
#include "game/session/NetworkObserver.h"
#include "game/session/TolvekClient.h"

namespace tolvek
{

// The login window: checks what was typed, asks the master server, and on
// success keeps the account, remembers the login when asked to and opens the
// title window.
class LoginWindowHandler : public tolvek_network::NetworkObserver
{
public:
    LoginWindowHandler(boost::shared_ptr<gui::GuiLayout> loginLayout, boost::shared_ptr<gui::GuiLayout> titleLayout,
                       boost::shared_ptr<gui::GuiLayout> registerLayout,
                       boost::shared_ptr<gui::GuiLayout> forgotLayout,
                       boost::shared_ptr<gui::GuiLayout> optionsLayout,
                       boost::shared_ptr<tolvek_network::TolvekClient> client,
                       boost::shared_ptr<PlayerProfile> profile, boost::shared_ptr<ExitTrigger> exitTrigger,
                       boost::shared_ptr<LoginSaver> loginSaver);
    ~LoginWindowHandler() override;
    LoginWindowHandler(const LoginWindowHandler&) = delete;
    LoginWindowHandler& operator=(const LoginWindowHandler&) = delete;

    void login();
    bool validateForm(const std::string& userNameOrEmail, const std::string& password);
    void onMasterPacket(boost::shared_ptr<network::TcpPacket> packet) override;
    void onMasterDisconnected() override;
    // Runs through the layout's shown signal registered in the constructor.
    void onShown();
    void openRegisterWindow();
    // Keeps the name box within its length limit on each edit.
    void onUsernameChanged();

private:
    void onLoginClick(MyGUI::Widget* sender);
    void onRegisterClick(MyGUI::Widget* sender);
    void onExitClick(MyGUI::Widget* sender);
    void onOptionsClick(MyGUI::Widget* sender);
    void onAccept(MyGUI::EditBox* sender);
    void onTextChange(MyGUI::EditBox* sender);
    void showServerFailure();

    boost::shared_ptr<gui::GuiLayout> loginLayout;
    boost::shared_ptr<gui::GuiLayout> titleLayout;
    boost::shared_ptr<gui::GuiLayout> registerLayout;
    boost::shared_ptr<gui::GuiLayout> optionsLayout;
    // Found by name in loginLayout at construction; the GUI owns them, not this handler.
    MyGUI::EditBox* usernameOrEmailEditbox;
    MyGUI::EditBox* passwordEditbox;
    MyGUI::TextBox* errorMessageTextbox;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<PlayerProfile> profile;
    boost::shared_ptr<ExitTrigger> exitTrigger;
    boost::shared_ptr<LoginSaver> loginSaver;
    // Built in the constructor; holding them keeps the forgot button's handler alive and gives
    // onMasterPacket and onShown the checkbox state.
    boost::shared_ptr<gui::WindowCallerButtonHandler> forgotButtonHandler;
    boost::shared_ptr<RememberMeCheckboxHandler> rememberMeCheckboxHandler;

    // Kept so the destructor can remove the same click delegates the constructor added.
    MyGUI::Widget* loginButton;
    MyGUI::Widget* registerButton;
    MyGUI::Widget* exitButton;
    MyGUI::Widget* optionsButton;
    // Between a request and its answer.
    bool waiting = false;
    // Lets the shown signal outlive this handler harmlessly.
    boost::shared_ptr<int> lifeToken;
};

} // namespace tolvek

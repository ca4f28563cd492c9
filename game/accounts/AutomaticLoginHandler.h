/*
 * Declares the observer that tries the remembered login at start-up. It takes the login and title
 * layouts, the saved login and the player profile as shared pointers, and it receives
 * master-server packets through the NetworkObserver overrides.
 */
#pragma once

#include <string>

#include <boost/shared_ptr.hpp>
#include <MyGUI_TextBox.h>

#include "engine/media/gui/GuiLayout.h"
#include "game/accounts/LoginSaver.h"
#include "game/accounts/PlayerProfile.h"
#include "game/session/NetworkObserver.h"
#include "game/session/TolvekClient.h"

namespace tolvek
{

// Logs in at start-up with the remembered login, and forgets it when any
// login is refused.
class AutomaticLoginHandler : public tolvek_network::NetworkObserver
{
public:
    AutomaticLoginHandler(boost::shared_ptr<gui::GuiLayout> loginLayout, boost::shared_ptr<gui::GuiLayout> titleLayout,
                          boost::shared_ptr<LoginSaver> loginSaver, boost::shared_ptr<PlayerProfile> profile,
                          boost::shared_ptr<tolvek_network::TolvekClient> client);

    void login();
    // Static so the check needs no handler instance; it returns checkLoginForm's passed flag.
    static bool isValidSavedLogin(const std::string& userNameOrEmail, const std::string& password);
    void onMasterPacket(boost::shared_ptr<network::TcpPacket> packet) override;
    void onMasterDisconnected() override;

private:
    boost::shared_ptr<gui::GuiLayout> loginLayout;
    boost::shared_ptr<LoginSaver> loginSaver;
    boost::shared_ptr<gui::GuiLayout> titleLayout;
    boost::shared_ptr<PlayerProfile> profile;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    MyGUI::TextBox* errorMessageTextbox;
    // Set only after a request was actually sent; onMasterDisconnected shows a failure only while
    // this is true.
    bool waiting = false;
};

} // namespace tolvek

/*
 * Tries a login with the credentials kept by LoginSaver and reacts to the master server's answer.
 * login() loads the file, checks the pair with the same rules as the login form, sends a
 * LoginRequest and disables the login window. onMasterPacket then re-enables the window and either
 * clears the saved login or fills the profile and hands control to the title window. The waiting
 * flag ties the request to onMasterDisconnected, which reports a failure only while an answer is
 * still expected.
 */
#include "game/accounts/AutomaticLoginHandler.h"

#include <boost/make_shared.hpp>

#include "game/accounts/AccountTexts.h"
#include "game/accounts/FormRules.h"
#include "game/accounts/LoginAnswer.h"
#include "game/accounts/MasterAnswers.h"
#include "game/accounts/WindowWidgets.h"
#include "game/protocol/LoginRequest.h"

namespace tolvek
{

AutomaticLoginHandler::AutomaticLoginHandler(boost::shared_ptr<gui::GuiLayout> loginLayout,
                                             boost::shared_ptr<gui::GuiLayout> titleLayout,
                                             boost::shared_ptr<LoginSaver> loginSaver,
                                             boost::shared_ptr<PlayerProfile> profile,
                                             boost::shared_ptr<tolvek_network::TolvekClient> client)
    : tolvek_network::NetworkObserver(false),
      loginLayout(loginLayout), loginSaver(loginSaver), titleLayout(titleLayout), profile(profile), client(client),
      errorMessageTextbox(findTextBox(*loginLayout, "ErrorMessageTextbox"))
{
}

void AutomaticLoginHandler::login()
{
    // Without a readable file there is nothing to try, and the login window is left as it is.
    if (!loginSaver->load())
        return;
    const std::string userNameOrEmail = loginSaver->userName;
    const std::string password = loginSaver->password;
    if (!isValidSavedLogin(userNameOrEmail, password))
        return;
    // A failed send leaves waiting false and the window enabled, and no message is shown.
    if (!sendToMaster(*client, boost::make_shared<game_network::LoginRequest>(userNameOrEmail, password)))
        return;
    waiting = true;
    loginLayout->disable();
}

bool AutomaticLoginHandler::isValidSavedLogin(const std::string& userNameOrEmail, const std::string& password)
{
    return checkLoginForm(userNameOrEmail, password).passed;
}

void AutomaticLoginHandler::onMasterPacket(boost::shared_ptr<network::TcpPacket> packet)
{
    // Other packets and unreadable answers leave waiting set, so the window stays disabled until a
    // login answer or a disconnect arrives.
    if (packet->label() != game_network::LoginResponse::LABEL)
        return;
    boost::shared_ptr<game_network::LoginResponse> answer = readLoginAnswer(*packet);
    if (!answer)
        return;
    waiting = false;
    loginLayout->enable();
    // The login window shows why; a refused login is never tried again by itself.
    if (answer->result != game_network::LOGGED_IN)
    {
        loginSaver->clear();
        return;
    }
    profile->userName = answer->userName;
    profile->email = answer->email;
    loginLayout->hide(true);
    titleLayout->enable();
}

void AutomaticLoginHandler::onMasterDisconnected()
{
    if (!waiting)
        return;
    waiting = false;
    loginLayout->enable();
    errorMessageTextbox->setCaption(texts::LOGIN_FAILED);
}

} // namespace tolvek

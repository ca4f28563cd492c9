/*
 * Drives the login window. The constructor finds its widgets and wires button clicks, Enter in
 * either box and typing in the name box to private handlers; the destructor removes the same
 * delegates. login() validates with checkLoginForm, sends a LoginRequest and disables the window
 * until onMasterPacket or onMasterDisconnected clears waiting. A success copies the account into
 * the profile, saves the typed credentials when the checkbox is ticked and switches to the title
 * window; a refusal shows loginResultText. Showing the window clears the password and the checkbox
 * and shows the title window, disabled, behind it.
 */
#include "game/accounts/LoginWindowHandler.h"

#include <boost/make_shared.hpp>
#include <MyGUI_Button.h>

#include "game/accounts/AccountTexts.h"
#include "game/accounts/FormRules.h"
#include "game/accounts/LoginAnswer.h"
#include "game/accounts/MasterAnswers.h"
#include "game/accounts/WindowWidgets.h"
#include "game/protocol/LoginRequest.h"

namespace tolvek
{

LoginWindowHandler::LoginWindowHandler(
    boost::shared_ptr<gui::GuiLayout> loginLayout, boost::shared_ptr<gui::GuiLayout> titleLayout,
    boost::shared_ptr<gui::GuiLayout> registerLayout, boost::shared_ptr<gui::GuiLayout> forgotLayout,
    boost::shared_ptr<gui::GuiLayout> optionsLayout, boost::shared_ptr<tolvek_network::TolvekClient> client,
    boost::shared_ptr<PlayerProfile> profile, boost::shared_ptr<ExitTrigger> exitTrigger,
    boost::shared_ptr<LoginSaver> loginSaver)
    : tolvek_network::NetworkObserver(false),
      loginLayout(loginLayout), titleLayout(titleLayout), registerLayout(registerLayout),
      optionsLayout(optionsLayout), usernameOrEmailEditbox(findEditBox(*loginLayout, "UsernameOrEmailEditbox")),
      passwordEditbox(findEditBox(*loginLayout, "PasswordEditbox")),
      errorMessageTextbox(findTextBox(*loginLayout, "ErrorMessageTextbox")), client(client), profile(profile),
      exitTrigger(exitTrigger), loginSaver(loginSaver), loginButton(loginLayout->findWidget("LoginButton")),
      registerButton(loginLayout->findWidget("RegisterButton")), exitButton(loginLayout->findWidget("ExitButton")),
      optionsButton(loginLayout->findWidget("OptionsButton")), lifeToken(boost::make_shared<int>(0))
{
    MyGUI::Button* rememberMe = loginLayout->findWidget("RememberMeCheckbox")->castType<MyGUI::Button>();
    forgotButtonHandler = boost::make_shared<gui::WindowCallerButtonHandler>(loginLayout->findWidget("ForgotButton"),
                                                                             loginLayout, forgotLayout, false);
    // The checkbox starts unticked and is unticked again each time the window is shown, so
    // remembering must be chosen for each login.
    rememberMeCheckboxHandler = boost::make_shared<RememberMeCheckboxHandler>(rememberMe);
    rememberMeCheckboxHandler->setChecked(false);

    // The lambda holds only a weak reference to lifeToken, which dies with this handler, so a
    // shown signal after destruction does nothing instead of calling onShown on a destroyed
    // object.
    boost::weak_ptr<int> alive = lifeToken;
    loginLayout->connectShown([this, alive] {
        if (!alive.expired())
            onShown();
    });
    loginButton->eventMouseButtonClick += MyGUI::newDelegate(this, &LoginWindowHandler::onLoginClick);
    registerButton->eventMouseButtonClick += MyGUI::newDelegate(this, &LoginWindowHandler::onRegisterClick);
    exitButton->eventMouseButtonClick += MyGUI::newDelegate(this, &LoginWindowHandler::onExitClick);
    optionsButton->eventMouseButtonClick += MyGUI::newDelegate(this, &LoginWindowHandler::onOptionsClick);
    usernameOrEmailEditbox->eventEditTextChange += MyGUI::newDelegate(this, &LoginWindowHandler::onTextChange);
    usernameOrEmailEditbox->eventEditSelectAccept += MyGUI::newDelegate(this, &LoginWindowHandler::onAccept);
    passwordEditbox->eventEditSelectAccept += MyGUI::newDelegate(this, &LoginWindowHandler::onAccept);
}

// The widgets outlive this handler; they must not call back into it.
LoginWindowHandler::~LoginWindowHandler()
{
    loginButton->eventMouseButtonClick -= MyGUI::newDelegate(this, &LoginWindowHandler::onLoginClick);
    registerButton->eventMouseButtonClick -= MyGUI::newDelegate(this, &LoginWindowHandler::onRegisterClick);
    exitButton->eventMouseButtonClick -= MyGUI::newDelegate(this, &LoginWindowHandler::onExitClick);
    optionsButton->eventMouseButtonClick -= MyGUI::newDelegate(this, &LoginWindowHandler::onOptionsClick);
    usernameOrEmailEditbox->eventEditTextChange -= MyGUI::newDelegate(this, &LoginWindowHandler::onTextChange);
    usernameOrEmailEditbox->eventEditSelectAccept -= MyGUI::newDelegate(this, &LoginWindowHandler::onAccept);
    passwordEditbox->eventEditSelectAccept -= MyGUI::newDelegate(this, &LoginWindowHandler::onAccept);
}

void LoginWindowHandler::login()
{
    const std::string userNameOrEmail = typedText(usernameOrEmailEditbox);
    const std::string password = typedText(passwordEditbox);
    if (!validateForm(userNameOrEmail, password))
        return;
    // Unlike the automatic login, a failed send is reported at once, and the window stays enabled.
    if (!sendToMaster(*client, boost::make_shared<game_network::LoginRequest>(userNameOrEmail, password)))
    {
        showServerFailure();
        return;
    }
    waiting = true;
    loginLayout->disable();
}

bool LoginWindowHandler::validateForm(const std::string& userNameOrEmail, const std::string& password)
{
    const FormVerdict verdict = checkLoginForm(userNameOrEmail, password);
    if (!verdict.passed)
        errorMessageTextbox->setCaption(verdict.text);
    return verdict.passed;
}

void LoginWindowHandler::onMasterPacket(boost::shared_ptr<network::TcpPacket> packet)
{
    if (packet->label() != game_network::LoginResponse::LABEL)
        return;
    boost::shared_ptr<game_network::LoginResponse> answer = readLoginAnswer(*packet);
    if (!answer)
        return;
    waiting = false;
    loginLayout->enable();
    // A refusal leaves any remembered file as it was; only the automatic login clears it.
    if (answer->result != game_network::LOGGED_IN)
    {
        errorMessageTextbox->setCaption(loginResultText(answer->result));
        return;
    }
    profile->userName = answer->userName;
    profile->email = answer->email;
    if (rememberMeCheckboxHandler->isChecked())
    {
        // The remembered pair is read from the boxes when the answer arrives, because the
        // request's copy is not kept.
        loginSaver->userName = typedText(usernameOrEmailEditbox);
        loginSaver->password = typedText(passwordEditbox);
        // A login that could not be remembered still stands.
        loginSaver->save();
    }
    // onShown left the title window disabled; enabling it here hands control to it.
    loginLayout->hide(true);
    titleLayout->enable();
}

void LoginWindowHandler::onMasterDisconnected()
{
    // A disconnect with no request pending shows nothing.
    if (!waiting)
        return;
    waiting = false;
    loginLayout->enable();
    showServerFailure();
}

void LoginWindowHandler::showServerFailure()
{
    errorMessageTextbox->setCaption(texts::LOGIN_FAILED);
}

void LoginWindowHandler::onShown()
{
    // Only the password is wiped; the typed name stays for the next try.
    setTypedText(passwordEditbox, "");
    rememberMeCheckboxHandler->setChecked(false);
    titleLayout->show();
    titleLayout->disable();
}

void LoginWindowHandler::openRegisterWindow()
{
    // Both boxes are emptied before switching to registration, so coming back shows an empty form.
    setTypedText(usernameOrEmailEditbox, "");
    setTypedText(passwordEditbox, "");
    loginLayout->hide(true);
    registerLayout->show();
}

void LoginWindowHandler::onUsernameChanged()
{
    // Runs on every edit of the name box through onTextChange.
    limitTextLength(usernameOrEmailEditbox);
}

void LoginWindowHandler::onLoginClick(MyGUI::Widget* /*sender*/)
{
    login();
}

void LoginWindowHandler::onRegisterClick(MyGUI::Widget* /*sender*/)
{
    openRegisterWindow();
}

void LoginWindowHandler::onExitClick(MyGUI::Widget* /*sender*/)
{
    // Only sets the flag; ExitTrigger ends the frame loop the next time it runs.
    exitTrigger->requestExit();
}

// The options window replaces the login window until it closes.
void LoginWindowHandler::onOptionsClick(MyGUI::Widget* /*sender*/)
{
    // The title window is hidden here; onShown shows it again, disabled, when the login window is
    // next shown.
    titleLayout->hide(true);
    optionsLayout->showFrom(loginLayout, false);
}

void LoginWindowHandler::onAccept(MyGUI::EditBox* /*sender*/)
{
    // Enter in either box acts like the login button.
    login();
}

void LoginWindowHandler::onTextChange(MyGUI::EditBox* /*sender*/)
{
    onUsernameChanged();
}

} // namespace tolvek

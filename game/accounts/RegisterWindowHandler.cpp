/*
 * Drives the registration window opened from the login window. Clicking Register, or pressing
 * Enter in any of its five boxes, reads the form, checks it and sends one registration request.
 * The window stays disabled until the matching answer or a lost connection. Success empties the
 * form, hides the window and opens the login window with the new user name filled in and the
 * server's text shown there. Cancel, Escape or the return binding instead empty the form and go
 * back to login.
 */
#include "game/accounts/RegisterWindowHandler.h"

#include <boost/make_shared.hpp>

#include "game/accounts/AccountTexts.h"
#include "game/accounts/MasterAnswers.h"
#include "game/accounts/WindowWidgets.h"
#include "game/protocol/RegistrationRequest.h"
#include "game/protocol/RegistrationResponse.h"

namespace tolvek
{

RegisterWindowHandler::RegisterWindowHandler(boost::shared_ptr<gui::GuiLayout> registerLayout,
                                             boost::shared_ptr<gui::GuiLayout> loginLayout,
                                             boost::shared_ptr<tolvek_network::TolvekClient> client,
                                             boost::shared_ptr<GuiReturnBinding> bindings)
    : tolvek_network::NetworkObserver(false),
      registerLayout(registerLayout), loginLayout(loginLayout),
      usernameEditbox(findEditBox(*registerLayout, "UsernameEditbox")),
      emailEditbox(findEditBox(*registerLayout, "EmailEditbox")),
      confirmEmailEditbox(findEditBox(*registerLayout, "ConfirmEmailEditbox")),
      passwordEditbox(findEditBox(*registerLayout, "PasswordEditbox")),
      confirmPasswordEditbox(findEditBox(*registerLayout, "ConfirmPasswordEditbox")),
      errorMessageTextbox(findTextBox(*registerLayout, "ErrorMessageTextbox")),
      loginErrorMessageTextbox(findTextBox(*loginLayout, "ErrorMessageTextbox")),
      loginNameEditbox(findEditBox(*loginLayout, "UsernameOrEmailEditbox")), client(client), bindings(bindings),
      registerButton(registerLayout->findWidget("RegisterButton")),
      cancelButton(registerLayout->findWidget("CancelButton"))
{
    registerButton->eventMouseButtonClick += MyGUI::newDelegate(this, &RegisterWindowHandler::onRegisterClick);
    cancelButton->eventMouseButtonClick += MyGUI::newDelegate(this, &RegisterWindowHandler::onCancelClick);
    // Only the name and e-mail boxes pass through limitTextLength on every change; the two
    // password boxes do not.
    for (MyGUI::EditBox* box : {usernameEditbox, emailEditbox, confirmEmailEditbox})
        box->eventEditTextChange += MyGUI::newDelegate(this, &RegisterWindowHandler::onTextChange);
    // Enter in any box, including the passwords, submits the whole form.
    for (MyGUI::EditBox* box :
         {usernameEditbox, emailEditbox, confirmEmailEditbox, passwordEditbox, confirmPasswordEditbox})
        box->eventEditSelectAccept += MyGUI::newDelegate(this, &RegisterWindowHandler::onAccept);
}

// The widgets outlive this handler; they must not call back into it.
RegisterWindowHandler::~RegisterWindowHandler()
{
    registerButton->eventMouseButtonClick -= MyGUI::newDelegate(this, &RegisterWindowHandler::onRegisterClick);
    cancelButton->eventMouseButtonClick -= MyGUI::newDelegate(this, &RegisterWindowHandler::onCancelClick);
    for (MyGUI::EditBox* box : {usernameEditbox, emailEditbox, confirmEmailEditbox})
        box->eventEditTextChange -= MyGUI::newDelegate(this, &RegisterWindowHandler::onTextChange);
    for (MyGUI::EditBox* box :
         {usernameEditbox, emailEditbox, confirmEmailEditbox, passwordEditbox, confirmPasswordEditbox})
        box->eventEditSelectAccept -= MyGUI::newDelegate(this, &RegisterWindowHandler::onAccept);
}

void RegisterWindowHandler::registerAccount()
{
    RegistrationForm form;
    form.userName = typedText(usernameEditbox);
    form.email = typedText(emailEditbox);
    form.emailConfirmation = typedText(confirmEmailEditbox);
    form.password = typedText(passwordEditbox);
    form.passwordConfirmation = typedText(confirmPasswordEditbox);
    // validateForm has already shown its error and emptied boxes, so a failed check just returns.
    if (!validateForm(form))
        return;
    // Only the user name, e-mail and password are sent. The confirmations serve only the local
    // check.
    if (!sendToMaster(*client,
                      boost::make_shared<game_network::RegistrationRequest>(form.userName, form.email, form.password)))
    {
        errorMessageTextbox->setCaption(texts::REGISTRATION_FAILED);
        return;
    }
    // waiting lets onMasterDisconnected report a failure only when a request is out. The disabled
    // window blocks a second submit.
    waiting = true;
    registerLayout->disable();
}

bool RegisterWindowHandler::validateForm(const RegistrationForm& form)
{
    const FormVerdict verdict = checkRegistrationForm(form);
    if (verdict.passed)
        return true;
    errorMessageTextbox->setCaption(verdict.text);
    // emptied is a bit set. For example, a value with PASSWORD_BOX and PASSWORD_CONFIRMATION_BOX
    // empties both password boxes and leaves everything else typed. No flag here empties the user
    // name or the first e-mail box.
    if (verdict.emptied & EMAIL_CONFIRMATION_BOX)
        setTypedText(confirmEmailEditbox, "");
    if (verdict.emptied & PASSWORD_BOX)
        setTypedText(passwordEditbox, "");
    if (verdict.emptied & PASSWORD_CONFIRMATION_BOX)
        setTypedText(confirmPasswordEditbox, "");
    return false;
}

void RegisterWindowHandler::onMasterPacket(boost::shared_ptr<network::TcpPacket> packet)
{
    boost::shared_ptr<game_network::RegistrationResponse> answer =
        readAnswer<game_network::RegistrationResponse>(*packet);
    if (!answer)
        return;
    waiting = false;
    registerLayout->enable();
    // The text is built once from the result and the typed name and e-mail, read before emptyBoxes
    // clears them. The same text then serves as the error or as the success note.
    const std::string text =
        registrationResultText(answer->result, typedText(usernameEditbox), typedText(emailEditbox));
    if (answer->result != game_network::REGISTERED)
    {
        errorMessageTextbox->setCaption(text);
        return;
    }
    // The new player logs in next, under the name just registered.
    setTypedText(loginNameEditbox, typedText(usernameEditbox));
    // This runs after the name is copied to the login box; in the reverse order, the login box
    // would receive an empty name.
    emptyBoxes();
    registerLayout->hide(true);
    loginLayout->show();
    // The success text goes into the login window's own message box, because the registration
    // window is now hidden.
    loginErrorMessageTextbox->setCaption(text);
}

void RegisterWindowHandler::onMasterDisconnected()
{
    if (!waiting)
        return;
    waiting = false;
    registerLayout->enable();
    errorMessageTextbox->setCaption(texts::REGISTRATION_FAILED);
}

void RegisterWindowHandler::cancel()
{
    emptyBoxes();
    registerLayout->hide(true);
    loginLayout->show();
}

void RegisterWindowHandler::keyPressed(int code)
{
    // Escape or the return binding acts like Cancel, emptying the form too, but only while this
    // window is visible.
    if ((code == DefaultGuiReturnBinding::ESCAPE || code == bindings->guiReturnButton()) &&
        registerLayout->isVisible())
        cancel();
}

void RegisterWindowHandler::buttonPressed(int code, int /*device*/, unsigned char /*text*/)
{
    keyPressed(code);
}

void RegisterWindowHandler::emptyBoxes()
{
    for (MyGUI::EditBox* box :
         {usernameEditbox, emailEditbox, confirmEmailEditbox, passwordEditbox, confirmPasswordEditbox})
        setTypedText(box, "");
}

void RegisterWindowHandler::onRegisterClick(MyGUI::Widget* /*sender*/)
{
    registerAccount();
}

void RegisterWindowHandler::onCancelClick(MyGUI::Widget* /*sender*/)
{
    cancel();
}

void RegisterWindowHandler::onAccept(MyGUI::EditBox* /*sender*/)
{
    registerAccount();
}

void RegisterWindowHandler::onTextChange(MyGUI::EditBox* sender)
{
    limitTextLength(sender);
}

} // namespace tolvek

/*
 * Drives the password-reset window. The reset button, or Enter in the e-mail box, checks the typed
 * address and sends one reset request to the master server. The window stays disabled until the
 * matching answer or a lost connection. Success hides the window and shows a warning with the
 * reset text, handed the layout that opened it; a failure shows the server's result text in the
 * window.
 */
#include "game/accounts/ResetPasswordWindowHandler.h"

#include <boost/make_shared.hpp>

#include "game/accounts/AccountTexts.h"
#include "game/accounts/FormRules.h"
#include "game/accounts/MasterAnswers.h"
#include "game/accounts/WindowWidgets.h"
#include "game/protocol/ResetPasswordRequest.h"
#include "game/protocol/ResetPasswordResponse.h"

namespace tolvek
{

ResetPasswordWindowHandler::ResetPasswordWindowHandler(boost::shared_ptr<gui::GuiLayout> forgotLayout,
                                                       boost::shared_ptr<tolvek_network::TolvekClient> client,
                                                       boost::shared_ptr<WarningMessageHandler> warning,
                                                       boost::shared_ptr<GuiReturnBinding> bindings)
    : tolvek_network::NetworkObserver(false),
      forgotLayout(forgotLayout), client(client), warning(warning), bindings(bindings),
      emailEditbox(findEditBox(*forgotLayout, "EmailEditbox")),
      errorMessageTextbox(findTextBox(*forgotLayout, "ErrorMessageTextbox")),
      resetPasswordButton(forgotLayout->findWidget("ResetPasswordButton"))
{
    // Kept in a member, so the back button's handler lives as long as this handler.
    backButtonHandler = boost::make_shared<gui::BackButtonHandler>(forgotLayout->findWidget("BackButton"), forgotLayout);
    resetPasswordButton->eventMouseButtonClick +=
        MyGUI::newDelegate(this, &ResetPasswordWindowHandler::onResetClick);
    emailEditbox->eventEditSelectAccept += MyGUI::newDelegate(this, &ResetPasswordWindowHandler::onAccept);
}

// The widgets outlive this handler; they must not call back into it.
ResetPasswordWindowHandler::~ResetPasswordWindowHandler()
{
    resetPasswordButton->eventMouseButtonClick -=
        MyGUI::newDelegate(this, &ResetPasswordWindowHandler::onResetClick);
    emailEditbox->eventEditSelectAccept -= MyGUI::newDelegate(this, &ResetPasswordWindowHandler::onAccept);
}

void ResetPasswordWindowHandler::resetPassword()
{
    const std::string email = typedText(emailEditbox);
    const FormVerdict verdict = checkPasswordResetForm(email);
    if (!verdict.passed)
    {
        errorMessageTextbox->setCaption(verdict.text);
        return;
    }
    // Only the typed e-mail is sent to identify the account.
    if (!sendToMaster(*client, boost::make_shared<game_network::ResetPasswordRequest>(email)))
    {
        errorMessageTextbox->setCaption(texts::RESET_FAILED);
        return;
    }
    waiting = true;
    forgotLayout->disable();
}

void ResetPasswordWindowHandler::onMasterPacket(boost::shared_ptr<network::TcpPacket> packet)
{
    boost::shared_ptr<game_network::ResetPasswordResponse> answer =
        readAnswer<game_network::ResetPasswordResponse>(*packet);
    if (!answer)
        return;
    waiting = false;
    forgotLayout->enable();
    if (answer->result != game_network::PASSWORD_RESET)
    {
        errorMessageTextbox->setCaption(resetPasswordResultText(answer->result));
        return;
    }
    // The layout that opened this window is fetched before hiding it, then handed to the warning
    // together with the text.
    boost::shared_ptr<gui::GuiLayout> caller = forgotLayout->getCaller();
    forgotLayout->hide(true);
    warning->show(texts::PASSWORD_RESET, caller);
}

void ResetPasswordWindowHandler::onMasterDisconnected()
{
    // A disconnect with no request out changes nothing. With one out, the window is re-enabled and
    // the failure text is shown.
    if (!waiting)
        return;
    waiting = false;
    forgotLayout->enable();
    errorMessageTextbox->setCaption(texts::RESET_FAILED);
}

void ResetPasswordWindowHandler::keyPressed(int code)
{
    // Escape here only hides the window and leaves the typed e-mail in place.
    if ((code == DefaultGuiReturnBinding::ESCAPE || code == bindings->guiReturnButton()) &&
        forgotLayout->isVisible())
        forgotLayout->hide(true);
}

void ResetPasswordWindowHandler::buttonPressed(int code, int /*device*/, unsigned char /*text*/)
{
    keyPressed(code);
}

void ResetPasswordWindowHandler::onResetClick(MyGUI::Widget* /*sender*/)
{
    resetPassword();
}

void ResetPasswordWindowHandler::onAccept(MyGUI::EditBox* /*sender*/)
{
    resetPassword();
}

} // namespace tolvek

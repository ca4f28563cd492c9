/*
 * Drives the profile window. Each time the layout is shown, it refreshes the account text and
 * empties every edit box. OK, or Enter in the password box, reads the form, checks it and sends
 * one update request to the master server. The window stays disabled, with waiting set, until the
 * matching answer or a lost connection. A successful answer copies the typed new e-mail and user
 * name into the shared profile and hides the window.
 */
#include "game/accounts/ProfileWindowHandler.h"

#include <boost/make_shared.hpp>

#include "game/accounts/AccountTexts.h"
#include "game/accounts/FormRules.h"
#include "game/accounts/MasterAnswers.h"
#include "game/accounts/WindowWidgets.h"
#include "game/protocol/AccountUpdateRequest.h"
#include "game/protocol/AccountUpdateResponse.h"

namespace tolvek
{

ProfileWindowHandler::ProfileWindowHandler(boost::shared_ptr<gui::GuiLayout> profileLayout,
                                           boost::shared_ptr<PlayerProfile> profile,
                                           boost::shared_ptr<tolvek_network::TolvekClient> client,
                                           boost::shared_ptr<GuiReturnBinding> bindings)
    : tolvek_network::NetworkObserver(false),
      profileLayout(profileLayout), profile(profile), client(client), bindings(bindings),
      usernameTextbox(findTextBox(*profileLayout, "UsernameTextbox")),
      emailTextbox(findTextBox(*profileLayout, "EmailTextbox")),
      errorMessageTextbox(findTextBox(*profileLayout, "ErrorMessageTextbox")),
      newEmailEditbox(findEditBox(*profileLayout, "NewEmailEditbox")),
      newEmailConfirmationEditbox(findEditBox(*profileLayout, "NewEmailConfirmationEditbox")),
      newUsernameEditbox(findEditBox(*profileLayout, "NewUsernameEditbox")),
      newUsernameConfirmationEditbox(findEditBox(*profileLayout, "NewUsernameConfirmationEditbox")),
      newPasswordEditbox(findEditBox(*profileLayout, "NewPasswordEditbox")),
      newPasswordConfirmationEditbox(findEditBox(*profileLayout, "NewPasswordConfirmationEditbox")),
      passwordEditbox(findEditBox(*profileLayout, "PasswordEditbox")),
      okButton(profileLayout->findWidget("OkButton")), cancelButton(profileLayout->findWidget("CancelButton")),
      lifeToken(boost::make_shared<int>(0))
{
    // The layout's show callback holds this beside only a weak reference to lifeToken. Once the
    // handler is destroyed, the token expires and the callback skips onShown.
    boost::weak_ptr<int> alive = lifeToken;
    profileLayout->connectShown([this, alive] {
        if (!alive.expired())
            onShown();
    });
    cancelButton->eventMouseButtonClick += MyGUI::newDelegate(this, &ProfileWindowHandler::onCancelClick);
    okButton->eventMouseButtonClick += MyGUI::newDelegate(this, &ProfileWindowHandler::onOkClick);
    passwordEditbox->eventEditSelectAccept += MyGUI::newDelegate(this, &ProfileWindowHandler::onAccept);
}

// The widgets outlive this handler; they must not call back into it.
ProfileWindowHandler::~ProfileWindowHandler()
{
    cancelButton->eventMouseButtonClick -= MyGUI::newDelegate(this, &ProfileWindowHandler::onCancelClick);
    okButton->eventMouseButtonClick -= MyGUI::newDelegate(this, &ProfileWindowHandler::onOkClick);
    passwordEditbox->eventEditSelectAccept -= MyGUI::newDelegate(this, &ProfileWindowHandler::onAccept);
}

void ProfileWindowHandler::onShown()
{
    // toTagsString escapes MyGUI tag characters, so a name or e-mail containing them is shown as
    // typed instead of being read as markup.
    usernameTextbox->setCaption(MyGUI::TextIterator::toTagsString(profile->userName));
    emailTextbox->setCaption(MyGUI::TextIterator::toTagsString(profile->email));
    // All seven boxes are emptied on each show, including the current password, so nothing typed
    // on an earlier visit remains.
    for (MyGUI::EditBox* box : {newEmailEditbox, newEmailConfirmationEditbox, newUsernameEditbox,
                                newUsernameConfirmationEditbox, newPasswordEditbox, newPasswordConfirmationEditbox,
                                passwordEditbox})
        setTypedText(box, "");
}

void ProfileWindowHandler::updateAccount()
{
    AccountUpdateForm form;
    form.newEmail = typedText(newEmailEditbox);
    form.newEmailConfirmation = typedText(newEmailConfirmationEditbox);
    form.newUserName = typedText(newUsernameEditbox);
    form.newUserNameConfirmation = typedText(newUsernameConfirmationEditbox);
    form.newPassword = typedText(newPasswordEditbox);
    form.newPasswordConfirmation = typedText(newPasswordConfirmationEditbox);
    form.currentPassword = typedText(passwordEditbox);
    // When changesNothing reports true, the window just closes: no check runs and nothing is sent.
    if (form.changesNothing())
    {
        profileLayout->hide(true);
        return;
    }
    const FormVerdict verdict = checkAccountUpdateForm(form);
    if (!verdict.passed)
    {
        errorMessageTextbox->setCaption(verdict.text);
        return;
    }
    errorMessageTextbox->setCaption("");
    // The account is named by the profile's current user name. The typed current password travels
    // with the new values, and any of those may be empty.
    if (!sendToMaster(*client, boost::make_shared<game_network::AccountUpdateRequest>(
                                   profile->userName, form.currentPassword, form.newUserName, form.newEmail,
                                   form.newPassword)))
    {
        errorMessageTextbox->setCaption(texts::UPDATE_FAILED);
        return;
    }
    // Disabling the layout blocks a second request before the answer arrives. waiting lets
    // onMasterDisconnected tell whether a request is out.
    waiting = true;
    profileLayout->disable();
}

void ProfileWindowHandler::onMasterPacket(boost::shared_ptr<network::TcpPacket> packet)
{
    // Packets with any other label come back null from readAnswer and are ignored. The window
    // therefore stays disabled until its own answer or a disconnect.
    boost::shared_ptr<game_network::AccountUpdateResponse> answer =
        readAnswer<game_network::AccountUpdateResponse>(*packet);
    if (!answer)
        return;
    waiting = false;
    profileLayout->enable();
    if (answer->result != game_network::ACCOUNT_UPDATED)
    {
        errorMessageTextbox->setCaption(accountUpdateResultText(answer->result));
        return;
    }
    // The new values are read again from the edit boxes rather than kept from the request; this
    // relies on the boxes staying unchanged while the layout was disabled. An empty box leaves
    // that field of the profile as it was.
    const std::string newEmail = typedText(newEmailEditbox);
    if (!newEmail.empty())
    {
        profile->email = newEmail;
        emailTextbox->setCaption(MyGUI::TextIterator::toTagsString(newEmail));
    }
    const std::string newUserName = typedText(newUsernameEditbox);
    if (!newUserName.empty())
    {
        profile->userName = newUserName;
        usernameTextbox->setCaption(MyGUI::TextIterator::toTagsString(newUserName));
    }
    profileLayout->hide(true);
}

void ProfileWindowHandler::onMasterDisconnected()
{
    // A lost connection with no request out leaves the window untouched.
    if (!waiting)
        return;
    waiting = false;
    profileLayout->enable();
    errorMessageTextbox->setCaption(texts::UPDATE_FAILED);
}

void ProfileWindowHandler::cancel()
{
    profileLayout->hide(true);
}

void ProfileWindowHandler::onPasswordAccepted()
{
    updateAccount();
}

void ProfileWindowHandler::keyPressed(int code)
{
    // Escape always counts, and so does the player's bound return button. The visibility check
    // keeps a key pressed elsewhere from acting on a hidden window.
    if ((code == DefaultGuiReturnBinding::ESCAPE || code == bindings->guiReturnButton()) &&
        profileLayout->isVisible())
        profileLayout->hide(true);
}

void ProfileWindowHandler::buttonPressed(int code, int /*device*/, unsigned char /*text*/)
{
    keyPressed(code);
}

void ProfileWindowHandler::onOkClick(MyGUI::Widget* /*sender*/)
{
    updateAccount();
}

void ProfileWindowHandler::onCancelClick(MyGUI::Widget* /*sender*/)
{
    cancel();
}

void ProfileWindowHandler::onAccept(MyGUI::EditBox* /*sender*/)
{
    onPasswordAccepted();
}

} // namespace tolvek

/*
 * Drives the password window. open stores the chosen session id in the connect handler and shows
 * this window in place of the join window. A click on connect, or Enter in the password box, sends
 * a join request with that id and the typed password, then hides the window. The cancel button
 * goes back through a back-button handler. The connect handler hooks the edit box's accept event
 * at construction and removes the same delegate on destruction.
 */
#include "game/ui/JoinGamePasswordWindowHandler.h"

#include <boost/make_shared.hpp>

#include "game/accounts/MasterAnswers.h"
#include "game/accounts/WindowWidgets.h"
#include "game/protocol/JoinGameRequest.h"

namespace tolvek
{

ConnectButtonHandler::ConnectButtonHandler(MyGUI::Widget* button, MyGUI::EditBox* passwordEditbox,
                                           boost::shared_ptr<gui::GuiLayout> passwordLayout,
                                           boost::shared_ptr<tolvek_network::TolvekClient> client)
    : gui::ButtonHandler(button), passwordEditbox(passwordEditbox), passwordLayout(passwordLayout), client(client)
{
    passwordEditbox->eventEditSelectAccept += MyGUI::newDelegate(this, &ConnectButtonHandler::onAccept);
}

// The edit box outlives this handler; it must not call back into it.
ConnectButtonHandler::~ConnectButtonHandler()
{
    passwordEditbox->eventEditSelectAccept -= MyGUI::newDelegate(this, &ConnectButtonHandler::onAccept);
}

void ConnectButtonHandler::onClick()
{
    const std::string password = typedText(passwordEditbox);
    // An empty password sends nothing and keeps the window open. The session id is whatever open
    // last set, or -1 before any open.
    if (password.empty())
        return;
    sendToMaster(*client, boost::make_shared<tolvek_network::JoinGameRequest>(sessionId, password));
    // The window is hidden whether or not the send went out. The join button handler's hidden hook
    // then enables its button again.
    passwordLayout->hide(true);
}

void ConnectButtonHandler::onAccept(MyGUI::EditBox* /*sender*/)
{
    // Enter follows the same path as a click, including the empty-password check.
    onClick();
}

JoinGamePasswordWindowHandler::JoinGamePasswordWindowHandler(boost::shared_ptr<gui::GuiLayout> joinLayout,
                                                             boost::shared_ptr<gui::GuiLayout> passwordLayout,
                                                             boost::shared_ptr<tolvek_network::TolvekClient> client)
    : joinLayout(joinLayout), passwordLayout(passwordLayout),
      passwordEditbox(findEditBox(*passwordLayout, "PasswordEditbox"))
{
    connectButtonHandler = boost::make_shared<ConnectButtonHandler>(passwordLayout->findWidget("ConnectButton"),
                                                                    passwordEditbox, passwordLayout, client);
    cancelButtonHandler =
        boost::make_shared<gui::BackButtonHandler>(passwordLayout->findWidget("CancelButton"), passwordLayout);
}

void JoinGamePasswordWindowHandler::open(std::int32_t sessionId)
{
    // The id is stored before the window shows, so a connect always carries the session this open
    // was for.
    connectButtonHandler->setSessionId(sessionId);
    // Each session is asked for afresh: a password left from the last one
    // would join what the player types to it.
    passwordEditbox->setOnlyText("");
    joinLayout->hide(false);
    passwordLayout->showFrom(joinLayout, false);
}

} // namespace tolvek

/*
 * Handles a join click on the session list. It reads the selected row's session id, then either
 * sends a password-free join request to the master server for an open session or hands a protected
 * one to the password window. After a successful send, the list and button stay disabled until the
 * join window handler re-enables them on the master server's answer. Hiding the password window
 * re-enables the button.
 */
#include "game/ui/JoinGameButtonHandler.h"

#include <boost/make_shared.hpp>

#include "game/accounts/MasterAnswers.h"
#include "game/protocol/JoinGameRequest.h"
#include "game/ui/GameSessionListboxHandler.h"
#include "game/ui/SessionRows.h"

namespace tolvek
{

JoinGameButtonHandler::JoinGameButtonHandler(MyGUI::Widget* button, MyGUI::MultiListBox* sessionList,
                                             boost::shared_ptr<gui::GuiLayout> passwordLayout,
                                             boost::shared_ptr<JoinGamePasswordWindowHandler> passwordWindow,
                                             boost::shared_ptr<tolvek_network::TolvekClient> client)
    : gui::ButtonHandler(button), button(button), sessionList(sessionList), passwordWindow(passwordWindow),
      client(client)
{
    // However the password window closes, the player may pick a session again.
    passwordLayout->connectHidden([button] { button->setEnabled(true); });
}

void JoinGameButtonHandler::joinSelected()
{
    // With no selected row there is nothing to join.
    const std::size_t index = sessionList->getIndexSelected();
    if (index == MyGUI::ITEM_NONE)
        return;
    const SessionRow* row = sessionList->getItemDataAt<SessionRow>(index, false);
    if (!row)
        return;
    // Openness is read from the displayed text of the open column, so only the exact text "Yes"
    // counts as open; any other text goes through the password window.
    const bool open = sessionList->getSubItemNameAt(GameSessionListboxHandler::OPEN_COLUMN, index) == "Yes";
    if (!open)
    {
        passwordWindow->open(row->sessionId);
        return;
    }
    // Nothing to wait for when the request could not go out.
    if (!sendToMaster(*client, boost::make_shared<tolvek_network::JoinGameRequest>(row->sessionId, "")))
        return;
    sessionList->setEnabled(false);
    button->setEnabled(false);
}

} // namespace tolvek

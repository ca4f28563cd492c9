/*
 * Runs the join window. Each time the window is shown, it asks the master server for the session
 * list; accepting a row goes the same way as the join button. Master packets are sorted by label.
 * A readable join error becomes a message, and a join info switches to the lobby unless a stage is
 * loaded. Both paths re-enable the list and button that the join button disabled. Escape or the
 * bound return button hides the visible window. Stage load and unload calls keep the flag that
 * gates the lobby switch.
 */
#include "game/ui/JoinGameWindowHandler.h"

#include <boost/make_shared.hpp>

#include "game/accounts/MasterAnswers.h"
#include "game/protocol/GameSessionListRequest.h"
#include "game/protocol/JoinErrorResponse.h"
#include "game/protocol/JoinInfo.h"
#include "game/session/MessageSystem.h"

namespace tolvek
{

namespace
{

MyGUI::MultiListBox* findSessionList(const gui::GuiLayout& layout)
{
    return layout.findWidget("GameSessionsMultiList")->castType<MyGUI::MultiListBox>();
}

// The text for a refusal, or empty for a code this copy does not know.
std::string joinErrorText(std::int32_t reason)
{
    switch (reason)
    {
    case tolvek_network::HOST_TIMED_OUT: return "Host timed out.";
    case tolvek_network::WRONG_PASSWORD: return "Invalid password.";
    case tolvek_network::SESSION_FULL: return "Game session is full.";
    // An unknown code gives an empty text, which onJoinError takes as no message to show.
    default: return "";
    }
}

} // namespace

JoinGameWindowHandler::JoinGameWindowHandler(boost::shared_ptr<gui::GuiLayout> joinLayout,
                                             boost::shared_ptr<gui::GuiLayout> passwordLayout,
                                             boost::shared_ptr<gui::GuiLayout> lobbyLayout,
                                             boost::shared_ptr<tolvek_network::TolvekClient> client,
                                             boost::shared_ptr<GuiReturnBinding> bindings)
    : tolvek_network::NetworkObserver(false),
      joinLayout(joinLayout), lobbyLayout(lobbyLayout), sessionList(findSessionList(*joinLayout)),
      selectHostButton(joinLayout->findWidget("SelectHostButton")), client(client), bindings(bindings)
{
    // The password window is built first because the join button handler takes it as an argument.
    passwordWindow = boost::make_shared<JoinGamePasswordWindowHandler>(joinLayout, passwordLayout, client);
    joinGameButtonHandler = boost::make_shared<JoinGameButtonHandler>(selectHostButton, sessionList, passwordLayout,
                                                                      passwordWindow, client);
    backButtonHandler = boost::make_shared<gui::BackButtonHandler>(joinLayout->findWidget("BackButton"), joinLayout);
    // Every show, not only the first, sends a fresh list request.
    joinLayout->connectShown([this] { requestSessionList(); });
    sessionList->eventListSelectAccept += MyGUI::newDelegate(this, &JoinGameWindowHandler::onRowAccepted);
}

// The list outlives this handler; it must not call back into it.
JoinGameWindowHandler::~JoinGameWindowHandler()
{
    sessionList->eventListSelectAccept -= MyGUI::newDelegate(this, &JoinGameWindowHandler::onRowAccepted);
}

void JoinGameWindowHandler::requestSessionList()
{
    sendToMaster(*client, boost::make_shared<tolvek_network::GameSessionListRequest>());
}

void JoinGameWindowHandler::onMasterPacket(boost::shared_ptr<network::TcpPacket> packet)
{
    // Only labels are compared here; any other master packet is ignored.
    if (packet->label() == tolvek_network::JoinErrorResponse::LABEL)
        onJoinError(*packet);
    else if (packet->label() == tolvek_network::JoinInfo::LABEL && !stageLoaded)
    {
        // A join info moves the player from the join window to the lobby only while no stage is
        // loaded; during a game the same label changes no window.
        joinLayout->hide(false);
        lobbyLayout->show();
        enableChoice();
    }
}

void JoinGameWindowHandler::onJoinError(const network::TcpPacket& packet)
{
    boost::shared_ptr<tolvek_network::JoinErrorResponse> refusal =
        readAnswer<tolvek_network::JoinErrorResponse>(packet);
    // A packet that does not read as a refusal is dropped here.
    if (!refusal)
        return;
    const std::string text = joinErrorText(refusal->reason);
    if (!text.empty())
        showMessage(text);
    // The list and button are re-enabled even for an unknown code, so the player can pick again
    // after any readable refusal.
    enableChoice();
}

void JoinGameWindowHandler::enableChoice()
{
    sessionList->setEnabled(true);
    selectHostButton->setEnabled(true);
}

void JoinGameWindowHandler::buttonPressed(int code, int /*device*/, unsigned char /*text*/)
{
    // Escape always counts, as well as the player's bound return button. The visibility check
    // keeps a press from hiding a window that is not up.
    if ((code == DefaultGuiReturnBinding::ESCAPE || code == bindings->guiReturnButton()) && joinLayout->isVisible())
        joinLayout->hide(true);
}

void JoinGameWindowHandler::onRowAccepted(MyGUI::MultiListBox* /*list*/, size_t /*row*/)
{
    // Accepting a row runs the same selection checks and requests as clicking the join button.
    joinGameButtonHandler->joinSelected();
}

void JoinGameWindowHandler::onStageLoaded(boost::shared_ptr<Stage> /*stage*/)
{
    stageLoaded = true;
}

void JoinGameWindowHandler::onStageUnloaded()
{
    stageLoaded = false;
}

} // namespace tolvek

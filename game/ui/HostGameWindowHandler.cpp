/*
 * Sends a session-creation request to the master server when the host window's create button is
 * clicked or Enter is pressed in either edit box. It then swaps the host layout for the lobby and
 * resets the shared GameSettings to defaults. The edit-box callbacks are registered in the
 * constructor and removed in the destructor. The host window itself hides on Escape or on the
 * player's return key.
 */
#include "game/ui/HostGameWindowHandler.h"

#include <boost/make_shared.hpp>

#include "game/accounts/MasterAnswers.h"
#include "game/accounts/WindowWidgets.h"
#include "game/protocol/GameCreationRequest.h"
#include "game/protocol/GameSettings.h"

namespace tolvek
{

// Red tag, white name in the other players' session lists.
const char* const SESSION_NAME_PREFIX = "#FF0000[Zovirodiz Eviri v001]#FFFFFF";

namespace
{

// Both limits the request carries; the master server decides what they mean.
const std::int32_t SESSION_PLAYER_LIMIT = 5;

} // namespace

// Both edit boxes are found by name in the host layout once, at construction, and kept as raw
// pointers.
CreateLobbyButtonHandler::CreateLobbyButtonHandler(MyGUI::Widget* button,
                                                   boost::shared_ptr<gui::GuiLayout> hostLayout,
                                                   boost::shared_ptr<gui::GuiLayout> lobbyLayout,
                                                   boost::shared_ptr<tolvek_network::TolvekClient> client)
    : gui::ButtonHandler(button), hostLayout(hostLayout), lobbyLayout(lobbyLayout),
      nameEditbox(findEditBox(*hostLayout, "GameSessionNameEditbox")),
      passwordEditbox(findEditBox(*hostLayout, "GameSessionPasswordEditbox")), client(client)
{
    nameEditbox->eventEditSelectAccept += MyGUI::newDelegate(this, &CreateLobbyButtonHandler::onAccept);
    passwordEditbox->eventEditSelectAccept += MyGUI::newDelegate(this, &CreateLobbyButtonHandler::onAccept);
}

// The edit boxes outlive this handler; they must not call back into it.
CreateLobbyButtonHandler::~CreateLobbyButtonHandler()
{
    nameEditbox->eventEditSelectAccept -= MyGUI::newDelegate(this, &CreateLobbyButtonHandler::onAccept);
    passwordEditbox->eventEditSelectAccept -= MyGUI::newDelegate(this, &CreateLobbyButtonHandler::onAccept);
}

void CreateLobbyButtonHandler::onClick()
{
    // An empty name sends nothing and leaves the host window open; an empty password is sent as it
    // stands.
    const std::string typedName = typedText(nameEditbox);
    if (typedName.empty())
        return;
    // The session name is the prefix followed by the typed text, e.g. typing "Ashes" sends the
    // prefix then "Ashes".
    sendToMaster(*client, boost::make_shared<tolvek_network::GameCreationRequest>(
                              SESSION_NAME_PREFIX + typedName, typedText(passwordEditbox), SESSION_PLAYER_LIMIT,
                              SESSION_PLAYER_LIMIT));
    // The layouts switch right after sending, without waiting for the master server's answer.
    hostLayout->hide(false);
    lobbyLayout->show();
    // The lobby's controls show the defaults of a new session.
    boost::shared_ptr<GameSettings> settings = GameSettings::getInstance();
    // The reset comes before changed(), so what changed() passes on is already the default set.
    settings->resetDefaults();
    settings->changed();
}

// The sender is ignored, so Enter in either box acts exactly like the button.
void CreateLobbyButtonHandler::onAccept(MyGUI::EditBox* /*sender*/)
{
    onClick();
}

HostGameWindowHandler::HostGameWindowHandler(boost::shared_ptr<gui::GuiLayout> hostLayout,
                                             boost::shared_ptr<gui::GuiLayout> lobbyLayout,
                                             boost::shared_ptr<tolvek_network::TolvekClient> client,
                                             boost::shared_ptr<GuiReturnBinding> bindings)
    : hostLayout(hostLayout), bindings(bindings)
{
    // The create and back buttons are found by name in the host layout.
    createLobbyButtonHandler = boost::make_shared<CreateLobbyButtonHandler>(
        hostLayout->findWidget("StartGameSessionButton"), hostLayout, lobbyLayout, client);
    backButtonHandler = boost::make_shared<gui::BackButtonHandler>(hostLayout->findWidget("BackButton"), hostLayout);
}

void HostGameWindowHandler::buttonPressed(int code, int /*device*/, unsigned char /*text*/)
{
    // Escape always counts as well as the player's bound key. The visibility check keeps key
    // presses from acting on a host window that is not shown.
    if ((code == DefaultGuiReturnBinding::ESCAPE || code == bindings->guiReturnButton()) && hostLayout->isVisible())
        hostLayout->hide(true);
}

} // namespace tolvek

/*
 * Moves each copy of the game from a loaded stage into play. When a stage loads, the start window
 * shows, the game is paused and the handler waits. The host's start key, or a StartGame packet
 * from the host, calls startGame, which either unpauses or enters the pause state if the pause
 * window is open. waiting guards both start paths, and gameStarted lets late joiners be told to
 * start.
 */
#include "game/ui/StartGameHandler.h"

#include <boost/make_shared.hpp>

#include "game/protocol/PlayerJoinedGame.h"
#include "game/protocol/PlayersState.h"
#include "game/protocol/StartGame.h"
#include "game/session/MessageSystem.h"

namespace tolvek
{

StartGameHandler::StartGameHandler(const Parts& parts)
    : NetworkObserver(false), parts(parts),
      messageTextbox(parts.startGameLayout->findWidget("MessageTextbox")->castType<MyGUI::TextBox>())
{
    parts.startGameLayout->connectShown([this] { onShown(); });
}

void StartGameHandler::onStageLoaded()
{
    parts.startGameLayout->show();
    Controls& controls = *parts.settings->controls;
    // A start key of 0 counts as unset. It becomes RETURN_KEY (28), and the settings file is
    // rewritten once.
    if (controls.start == 0)
    {
        controls.start = RETURN_KEY;
        parts.settings->save();
    }
    if (parts.outbox->isHost())
        messageTextbox->setCaption("Wait for everybody to connect, then press " +
                                   parts.buttonTranslator->getButtonName(controls.start) + " to start the game!");
    else
        messageTextbox->setCaption("Wait for the host to start the game...");
    waiting = true;
    parts.pauseHandler->pause(true);
}

void StartGameHandler::startGame()
{
    parts.startGameLayout->hide(true);
    waiting = false;
    gameStarted = true;
    parts.pauseHandler->setEnabled(true);
    // If the player opened the pause window while waiting, the game moves into the pause state
    // instead of resuming.
    if (parts.pauseLayout->isVisible())
        parts.states->set(PAUSE_STATE);
    else
        parts.pauseHandler->resume();
    parts.gameStartSound->play();
}

void StartGameHandler::onStageUnloaded()
{
    waiting = false;
    gameStarted = false;
    parts.pauseHandler->setEnabled(false);
    parts.startGameLayout->hide(true);
}

// Restoring callers may bring this window back after the start: it belongs to "Pregame" only.
void StartGameHandler::onShown()
{
    if (parts.startGameLayout->isVisible() && parts.states->current() != PREGAME_STATE)
        parts.startGameLayout->hide(true);
}

void StartGameHandler::buttonPressed(int code, int /*device*/, unsigned char /*text*/)
{
    if (!waiting || !parts.outbox->isHost())
        return;
    // Keypad enter always works besides the configured start key.
    if (code != parts.settings->controls->start && code != KEYPAD_ENTER)
        return;
    startGame();
    showMessage("You started the game!");
    // The host starts locally first, then sends the start to every peer.
    parts.outbox->toAll(boost::make_shared<StartGame>(), true);
}

void StartGameHandler::onPeerPacket(boost::shared_ptr<network::UdpPacket> packet,
                                    const tolvek_network::Sender& sender)
{
    if (packet->label() == PlayerJoinedGame::LABEL)
    {
        onPlayerJoinedGame(*packet);
        return;
    }
    // Only the host's word starts a game, and only one that waits for it.
    if (packet->label() != StartGame::LABEL || !sender.fromHost || !waiting)
        return;
    startGame();
    showMessage("The host started the game!");
}

void StartGameHandler::onPlayerJoinedGame(const network::UdpPacket& packet)
{
    boost::shared_ptr<PlayerJoinedGame> joined = boost::make_shared<PlayerJoinedGame>();
    if (!packet.buildInto(joined))
        return;
    boost::shared_ptr<PlayerInfo> entry;
    // A player id of -1 skips the lookup, so no message is shown or forwarded.
    if (joined->playerId != -1)
        entry = PlayersState::getInstance()->getPlayer(joined->playerId);
    if (entry)
    {
        showMessage("Player " + entry->name + " joined the game!");
        if (parts.outbox->isHost())
            parts.outbox->toAll(joined, true);
    }
    if (gameStarted)
        parts.outbox->reply(boost::make_shared<StartGame>(), packet.address());
}

} // namespace tolvek

/*
 * Lobby buttons and the kick flow. On the host, a start click resolves random characters and
 * assigns spawn slots in the shared player state and sends it to all peers. It then draws one
 * allowed stage at random and shows the loading screen before asking for the stage load. Other
 * copies show the same screen when the host's stage info arrives. Kicks go from a row's button
 * through the kick handler, which tells all peers and drops the player; the kicked copy leaves by
 * itself and unwinds a running stage if screens were given.
 */
#include "game/ui/LobbyButtonHandlers.h"

#include <algorithm>

#include <boost/make_shared.hpp>

#include "engine/core/boost_wrapper/Random.h"
#include "engine/media/gui/MouseCursor.h"
#include "game/accounts/MasterAnswers.h"
#include "game/protocol/GameSettings.h"
#include "game/protocol/Greetings.h"
#include "game/protocol/KickPlayer.h"
#include "game/protocol/LeaveGameRequest.h"
#include "game/protocol/PlayersState.h"
#include "game/protocol/RemovePlayer.h"
#include "game/protocol/StageInfo.h"
#include "game/rules/StageDatabase.h"
#include "game/session/MessageSystem.h"
#include "game/ui/LoadingScreen.h"

namespace tolvek
{

StartGameButtonHandler::StartGameButtonHandler(MyGUI::Widget* button, boost::shared_ptr<gui::GuiLayout> lobbyLayout,
                                               boost::shared_ptr<gui::GuiLayout> loadingLayout,
                                               boost::shared_ptr<tolvek_network::TolvekClient> client,
                                               boost::shared_ptr<const StageDatabase> stages,
                                               StageLoadRequest requestStageLoad)
    : ButtonHandler(button), lobbyLayout(lobbyLayout), loadingLayout(loadingLayout), client(client), stages(stages),
      requestStageLoad(requestStageLoad)
{
}

void StartGameButtonHandler::onClick()
{
    // Only the host starts; on other copies the click does nothing.
    if (!client->isHost())
        return;
    const GameSettings& settings = *GameSettings::getInstance();
    if (settings.allowedStages.empty())
    {
        showMessage("Please add at least one stage to the Allowed Stages list (Game Settings)");
        return;
    }
    // Characters and slots are settled before the state is sent, so what goes out already holds
    // the final picks.
    boost::shared_ptr<PlayersState> players = PlayersState::getInstance();
    players->resolveRandomCharacters(settings);
    players->assignSpawnSlots();
    client->sendToAll(players, true);
    // The bounds are 0 and size minus one; with three allowed stages, they are 0 and 2.
    const int index = boost_wrapper::randomInt(0, static_cast<int>(settings.allowedStages.size()) - 1);
    // The allowed entry is mapped to a stage name and then to its file-name form, which both the
    // loading picture and the load request use.
    const std::string name = StageDatabase::fileNameForm(stages->getStageName(settings.allowedStages[index]));
    showLoadingScreen(name);
    requestStageLoad(name);
}

void StartGameButtonHandler::onPeerPacket(const network::UdpPacket& packet)
{
    // Only stage announcements matter here; other peer packets pass by.
    if (packet.label() != StageInfo::LABEL)
        return;
    boost::shared_ptr<StageInfo> info = boost::make_shared<StageInfo>();
    // A packet that does not build leaves the lobby as it is.
    if (packet.buildInto(info))
        showLoadingScreen(info->stageName);
}

void StartGameButtonHandler::showLoadingScreen(const std::string& stageName)
{
    if (startSound)
    {
        // The sound is stopped first, so a tone still playing starts over from its beginning.
        startSound->stop();
        startSound->play();
    }
    gui::MouseCursor::getInstance()->hide();
    lobbyLayout->hide(false);
    setLoadingPicture(*loadingLayout, stageLoadingPicture(stageName));
    // No caller: the loaded stage hides the loading screen over the game; the
    // lobby comes back once the stage is unloaded.
    loadingLayout->showFrom(boost::shared_ptr<gui::GuiLayout>(), false);
}

LeaveLobbyButtonHandler::LeaveLobbyButtonHandler(MyGUI::Widget* button, boost::shared_ptr<gui::GuiLayout> lobbyLayout,
                                                 boost::shared_ptr<tolvek_network::TolvekClient> client)
    : ButtonHandler(button), lobbyLayout(lobbyLayout), client(client)
{
}

void LeaveLobbyButtonHandler::onClick()
{
    // The master server is told first, then the game session is left; the lobby hides in any case.
    sendToMaster(*client, boost::make_shared<tolvek_network::LeaveGameRequest>());
    client->leaveSession();
    lobbyLayout->hide(true);
}

KickHandler::KickHandler(boost::shared_ptr<tolvek_network::TolvekClient> client)
    : NetworkObserver(true), client(client)
{
}

void KickHandler::setScreens(const KickScreens& newScreens)
{
    screens = newScreens;
}

void KickHandler::kickPlayer(int playerId)
{
    // Only the host kicks, and never its own player.
    if (!client->isHost() || playerId == client->localPlayerId())
        return;
    boost::shared_ptr<PlayerInfo> row = PlayersState::getInstance()->getPlayer(playerId);
    // An unknown id or a row without a name is not kicked, so an empty slot sends nothing.
    if (!row || row->name.empty())
        return;
    showMessage("Player " + row->name + " got kicked out of this game!");
    client->sendToAll(boost::make_shared<KickPlayer>(playerId), true);
    // The kick holds without the kicked copy's consent; the master server
    // keeps its seat until that player leaves by itself.
    client->kickPeer(playerId);
}

void KickHandler::onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender& sender)
{
    // Only a kick from the host counts, and the host ignores its own broadcast.
    if (packet->label() != KickPlayer::LABEL || !sender.fromHost || client->isHost())
        return;
    boost::shared_ptr<KickPlayer> kick = boost::make_shared<KickPlayer>();
    if (!packet->buildInto(kick))
        return;
    // A kick of another player only tells this player who went; a missing row shows an empty name.
    if (kick->playerId != client->localPlayerId())
    {
        boost::shared_ptr<PlayerInfo> row = PlayersState::getInstance()->getPlayer(kick->playerId);
        showMessage("Player " + (row ? row->name : std::string()) + " got kicked out of this game!");
        return;
    }
    leaveKicked();
}

void KickHandler::leaveKicked()
{
    sendToMaster(*client, boost::make_shared<tolvek_network::LeaveGameRequest>());
    client->leaveSession();
    // During a game with a loading layout set, the pause window is hidden, the default loading
    // picture shows from the title window, and the stage is unloaded. Otherwise only the lobby, if
    // given, is hidden.
    if (inGame && screens.loadingLayout)
    {
        screens.pauseLayout->hide(true);
        setLoadingPicture(*screens.loadingLayout, LOADING_PICTURE);
        screens.loadingLayout->showFrom(screens.titleLayout, false);
        screens.requestStageUnload();
    }
    else if (screens.lobbyLayout)
        screens.lobbyLayout->hide(true);
    // The message is shown on every path, even when no window changed.
    showMessage("You got kicked!");
}

KickButtonHandler::KickButtonHandler(MyGUI::Widget* button, boost::shared_ptr<tolvek_network::TolvekClient> client,
                                     boost::shared_ptr<KickHandler> kickHandler, int slot)
    : ButtonHandler(button), client(client), kickHandler(kickHandler), slot(slot)
{
}

void KickButtonHandler::onClick()
{
    // The host check is repeated in kickPlayer. The slot is the player id this row stands for.
    if (client->isHost())
        kickHandler->kickPlayer(slot);
}

void KickButtonHandler::onGreetings(const network::UdpPacket& packet, const tolvek_network::Sender& sender)
{
    // A greeting from the row's player shows its kick button, and only on the host.
    if (client->isHost() && packet.label() == Greetings::LABEL && sender.playerId == slot)
        setVisible(true);
}

void KickButtonHandler::onRemovePlayer(const network::TcpPacket& packet)
{
    if (!client->isHost() || packet.label() != tolvek_network::RemovePlayer::LABEL)
        return;
    boost::shared_ptr<tolvek_network::RemovePlayer> removed = boost::make_shared<tolvek_network::RemovePlayer>();
    // A removal of the row's player hides the button again; one that fails to build changes
    // nothing.
    if (packet.buildInto(removed) && removed->playerId == slot)
        setVisible(false);
}

void KickButtonHandler::setVisible(bool value)
{
    // The flag keeps what isVisible reports in step with the shown or hidden widget.
    visible = value;
    if (visible)
        show();
    else
        hide();
}

} // namespace tolvek

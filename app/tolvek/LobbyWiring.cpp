/*
 * Sets up the lobby side of a session. allowEveryStage makes the stage count follow the database,
 * and lobbyFacts gives the message rules a view of players, settings and the current stage.
 * buildLobbyWindows makes one SettingsPublisher over the settings singleton and the client, shared
 * by the stage-selection, lobby and allowed-monsters windows. The stage-selection window becomes a
 * "Menu" event handler; the lobby becomes a client observer, a "Menu" input handler and a listener
 * on the stage and settings signals. The allowed-monsters window and the kick handler are only
 * returned, for the caller to wire further.
 */
#include "app/tolvek/LobbyWiring.h"

#include "app/tolvek/GameWindowsWiring.h"

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

#include "app/tolvek/ObserverPlaces.h"
#include "engine/world/core/Core.h"
#include "game/accounts/GuiReturnBinding.h"
#include "game/protocol/GameSettings.h"
#include "game/protocol/PlayersState.h"
#include "game/rules/StageDatabase.h"
#include "game/rules/StageFacts.h"
#include "game/rules/StageHandler.h"
#include "game/session/LobbyFacts.h"
#include "game/session/TolvekClient.h"
#include "game/ui/AllowedMonstersWindowHandler.h"
#include "game/ui/LobbyWindowHandler.h"
#include "game/ui/SettingsPublisher.h"
#include "game/ui/StageSelectionWindowHandler.h"

namespace tolvek
{

void allowEveryStage()
{
    // The count is read from the database singleton each time the lambda is called, not once here.
    GameSettings::setStageCount([] { return StageDatabase::getInstance()->getStageCount(); });
}

boost::shared_ptr<const tolvek_network::SessionFacts> lobbyFacts(boost::shared_ptr<StageHandler> stageHandler)
{
    // The facts read the players-state and settings singletons, plus a StageFacts over the given
    // stage handler.
    return boost::make_shared<tolvek_network::LobbyFacts>(PlayersState::getInstance(), GameSettings::getInstance(),
                                                          boost::make_shared<StageFacts>(stageHandler));
}

LobbyWindows buildLobbyWindows(boost::shared_ptr<core::Core> core,
                               const utils::PointerMap<std::string, gui::GuiLayout>& layouts,
                               boost::shared_ptr<tolvek_network::TolvekClient> client,
                               boost::shared_ptr<StageHandler> stageHandler,
                               boost::shared_ptr<GuiReturnBinding> guiReturn,
                               boost::shared_ptr<const StageDatabase> stages)
{
    boost::shared_ptr<GameSettings> settings = GameSettings::getInstance();
    boost::shared_ptr<SettingsPublisher> publisher =
        boost::make_shared<SettingsPublisher>(settings, client);
    boost::shared_ptr<StageSelectionWindowHandler> stageSelection =
        boost::make_shared<StageSelectionWindowHandler>(
            layouts.get("Lobby.layout"), layouts.get("StageSelection.layout"), publisher, stages);
    core->addEventHandler(stageSelection, "Menu");

    LobbyWindowHandler::Parts parts;
    parts.lobbyLayout = layouts.get("Lobby.layout");
    parts.chatLayout = layouts.get("Chat.layout");
    parts.characterSelectionLayout = layouts.get("_CharacterSelection.layout");
    parts.loadingLayout = layouts.get("Loading.layout");
    parts.allowedMonstersLayout = layouts.get("AllowedMonsters.layout");
    parts.stageSelectionLayout = layouts.get("StageSelection.layout");
    parts.pauseLayout = layouts.get("Pause.layout");
    parts.stageSelectionWindow = stageSelection;
    parts.client = client;
    parts.publisher = publisher;
    parts.stages = stages;
    // Holds the stage handler weakly, so the lobby never keeps it alive.
    parts.requestStageLoad = loadRequest(stageHandler);
    // One KickHandler is stored both in the lobby's parts and in the returned struct; wireKick
    // later fetches this same object through the lobby.
    parts.kickHandler = boost::make_shared<KickHandler>(client);
    parts.guiReturn = guiReturn;
    LobbyWindows windows;
    windows.kickHandler = parts.kickHandler;
    windows.lobby = boost::make_shared<LobbyWindowHandler>(parts);
    boost::shared_ptr<LobbyWindowHandler> lobby = windows.lobby;
    client->addObserver(lobby, observer_place::LOBBY_WINDOW_HANDLER);
    core->addInputHandler(lobby, "Menu");
    // Unlike the settings slot below, these two slots capture the lobby pointer itself rather than
    // a weak one.
    stageHandler->connectStageLoaded([lobby](boost::shared_ptr<Stage>) { lobby->onStageLoaded(); });
    stageHandler->connectStageUnloaded([lobby] { lobby->onStageUnloaded(); });

    windows.allowedMonsters =
        boost::make_shared<AllowedMonstersWindowHandler>(layouts.get("AllowedMonsters.layout"), publisher);
    // The settings outlive the program's objects: they hold the lobby weakly.
    boost::weak_ptr<LobbyWindowHandler> changedLobby = lobby;
    settings->connectChanged([changedLobby] {
        if (boost::shared_ptr<LobbyWindowHandler> shown = changedLobby.lock())
            shown->onSettingsChanged();
    });
    return windows;
}

} // namespace tolvek

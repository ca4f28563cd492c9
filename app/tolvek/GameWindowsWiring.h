#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "engine/core/utils/PointerMap.h"
#include "engine/media/gui/GuiLayout.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/LobbyButtonHandlers.h"

namespace core
{
class Core;
}

namespace tolvek_network
{
class TolvekClient;
}

namespace tolvek
{

class ExitTrigger;
class LobbyWindowHandler;
class PauseHandler;
class PlayerProfile;
class SelectionGameState;
class StageHandler;
class TolvekSave;

// What the game's windows around a session are built from.
struct GameWindowsParts
{
    boost::shared_ptr<core::Core> core;
    const utils::PointerMap<std::string, gui::GuiLayout>* layouts = nullptr;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<StageHandler> stageHandler;
    boost::shared_ptr<TolvekSave> settings;
    boost::shared_ptr<PauseHandler> pauseHandler;
    boost::shared_ptr<PlayerProfile> profile;
    boost::shared_ptr<ExitTrigger> exitTrigger;
    boost::shared_ptr<LobbyWindowHandler> lobby;
    // The running game the character selection reads and creates in.
    boost::shared_ptr<SelectionGameState> gameState;
};

// Builds the character selection, chat, pre-game, pause and credits windows,
// the crosshair and the kick's reception, and registers them with the game client, the
// core's input systems and the signals of the title, the lobby, the settings
// and the stage handler. The core and the game client keep them.
void wireGameWindows(const GameWindowsParts& parts);

// How a window leaves the stage: it holds the stage handler weakly, so a
// window never keeps the handler alive.
StageUnloadRequest unloadRequest(boost::shared_ptr<StageHandler> stageHandler);
// How the lobby asks for a stage, holding the handler weakly in the same way.
StageLoadRequest loadRequest(boost::shared_ptr<StageHandler> stageHandler);

} // namespace tolvek

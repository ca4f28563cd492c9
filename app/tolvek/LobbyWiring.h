#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "engine/core/utils/PointerMap.h"

namespace core
{
class Core;
}

namespace gui
{
class GuiLayout;
}

namespace tolvek_network
{
class SessionFacts;
class TolvekClient;
} // namespace tolvek_network

namespace tolvek
{

class AllowedMonstersWindowHandler;
class GuiReturnBinding;
class KickHandler;
class LobbyWindowHandler;
class StageDatabase;
class StageHandler;

// The lobby and its windows. The lobby gives the players' list its five rows
// and takes the host's settings.
struct LobbyWindows
{
    boost::shared_ptr<LobbyWindowHandler> lobby;
    boost::shared_ptr<AllowedMonstersWindowHandler> allowedMonsters;
    boost::shared_ptr<KickHandler> kickHandler;
};

// The lobby's default settings allow every stage of the database.
void allowEveryStage();

// The message rules read the lobby's rows and settings, and the stage below them.
boost::shared_ptr<const tolvek_network::SessionFacts> lobbyFacts(boost::shared_ptr<StageHandler> stageHandler);

LobbyWindows buildLobbyWindows(boost::shared_ptr<core::Core> core,
                               const utils::PointerMap<std::string, gui::GuiLayout>& layouts,
                               boost::shared_ptr<tolvek_network::TolvekClient> client,
                               boost::shared_ptr<StageHandler> stageHandler,
                               boost::shared_ptr<GuiReturnBinding> guiReturn,
                               boost::shared_ptr<const StageDatabase> stages);

} // namespace tolvek

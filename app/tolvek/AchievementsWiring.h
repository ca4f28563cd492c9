#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "engine/core/utils/PointerMap.h"
#include "engine/media/gui/GuiLayout.h"

namespace core
{
class Core;
}

namespace steam
{
class SteamSystem;
}

namespace tolvek_network
{
class TolvekClient;
}

namespace tolvek
{

class CharacterLoader;
class DeathSystem;
class EndGameHandler;
class StageHandler;

// What the statistics, the achievements and the end-game screen hang on.
struct AchievementsParts
{
    boost::shared_ptr<core::Core> core;
    const utils::PointerMap<std::string, gui::GuiLayout>* layouts = nullptr;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<StageHandler> stageHandler;
    boost::shared_ptr<EndGameHandler> endGameHandler;
    boost::shared_ptr<DeathSystem> deathSystem;
    boost::shared_ptr<CharacterLoader> characterLoader;
    // The process-wide Steam service when empty.
    boost::shared_ptr<steam::SteamSystem> steam;
};

// The Steam statistics and achievements are registered once, at start-up,
// before this: registering them again would drop the values Steam has
// answered until it answers anew. Builds the end-game screen in the input
// system "Pause" on the game rules' end of a game and the stage's signals,
// gives the death system the monster player's kill statistics, and builds the
// transformation achievements on the monster-created, stage-unloaded and died
// signals. The core and the signals keep what it builds.
void wireAchievements(const AchievementsParts& parts);

} // namespace tolvek

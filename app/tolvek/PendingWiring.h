#pragma once

// The places in the start-up where systems built elsewhere join. Each one
// takes what its system needs and, until that system is here, leaves the
// stand-in in place.

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "engine/core/utils/PointerMap.h"
#include "engine/media/gui/GuiLayout.h"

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

class CharacterHandler;
class CharacterLoader;
class DeathService;
class EndGameHandler;
class Human;
class InsanityReset;
class KillStatistics;
class KickHandler;
class ManipulationSystem;
class MenuSceneLoader;
class PauseHandler;
class ScareTrapSystem;
class StageHandler;
class TolvekSave;

// The statistics and achievements the game keeps, registered before the core exists.
void wireSteamStats();

// The insanity system and its effects. Returns what the character loader
// resets; died is called right after the character handler hears of a death.
struct InsanityParts
{
    boost::shared_ptr<core::Core> core;
    boost::shared_ptr<CharacterHandler> characters;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<TolvekSave> settings;
    boost::shared_ptr<StageHandler> stageHandler;
    boost::shared_ptr<ManipulationSystem> manipulation;
    boost::shared_ptr<ScareTrapSystem> scareTraps;
};
struct InsanityWiring
{
    boost::shared_ptr<InsanityReset> reset;
    boost::function<void(boost::shared_ptr<Human>)> died;
};
InsanityWiring wireInsanity(const InsanityParts& parts);

// The monster player's own count of kills.
boost::shared_ptr<KillStatistics> wireKillStatistics(boost::shared_ptr<tolvek_network::TolvekClient> client);

// The end-game screen, the players' statistics and the transformation
// achievements join after the game windows; the achievements' died slot comes
// last among the deaths' slots.
struct LateSystemsParts
{
    boost::shared_ptr<core::Core> core;
    const utils::PointerMap<std::string, gui::GuiLayout>* layouts = nullptr;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<StageHandler> stageHandler;
    boost::shared_ptr<TolvekSave> settings;
    boost::shared_ptr<EndGameHandler> endGame;
    boost::shared_ptr<CharacterLoader> loader;
    boost::shared_ptr<DeathService> deaths;
    boost::shared_ptr<KickHandler> kickHandler;
    boost::shared_ptr<PauseHandler> pauseHandler;
};
void wireEndGameScreen(const LateSystemsParts& parts);
void wirePlayersStats(const LateSystemsParts& parts);
void wireAchievements(const LateSystemsParts& parts);

// The menu's background scene, shown from the start; the stage handler takes
// it down while a stage is loaded.
boost::shared_ptr<MenuSceneLoader> loadMenuBackground(boost::shared_ptr<core::Core> core);

} // namespace tolvek

/*
 * Wires the end-of-game screen, the Steam kill statistics and the transformation achievements to
 * the game's signals. `wireAchievements` first fills in the Steam system, then builds the end-game
 * window handler, which the end-game, stage-loaded and stage-unloaded signals reach only through
 * weak pointers. It then gives the death system its kill statistics and connects the
 * transformation achievements, which the monster-created, stage-unloaded and died signals hold
 * alive.
 */
#include "app/tolvek/AchievementsWiring.h"

#include "app/tolvek/GameWindowsWiring.h"

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

#include "engine/core/steam/SteamSystem.h"
#include "engine/world/core/Core.h"
#include "game/accounts/SteamStats.h"
#include "game/accounts/SteamTransformationAchievementsSystem.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/survivors/Human.h"
#include "game/rules/DeathSystem.h"
#include "game/rules/EndGameHandler.h"
#include "game/rules/Stage.h"
#include "game/rules/StageHandler.h"
#include "game/ui/EndGameWindowHandler.h"

namespace tolvek
{

namespace
{

// The end-game screen takes input through this system, which the entry puts into the Pause,
// Pregame and Posgame states.
const char* const PAUSE_INPUT = "Pause";
// The windows a player may have open over a running game.
const char* const GAME_MENUS[] = {"Pause.layout", "OptionsIngame.layout", "Graphics.layout", "Gamma.layout",
                                  "Sound.layout", "Controls.layout",      "Connection.layout"};

void wireEndGameScreen(const AchievementsParts& parts)
{
    const utils::PointerMap<std::string, gui::GuiLayout>& layouts = *parts.layouts;
    EndGameWindowHandler::Parts screenParts;
    screenParts.endGameLayout = layouts.get("EndGame.layout");
    screenParts.lobbyLayout = layouts.get("Lobby.layout");
    screenParts.chatLayout = layouts.get("Chat.layout");
    screenParts.loadingLayout = layouts.get("Loading.layout");
    for (const char* name : GAME_MENUS)
        screenParts.gameMenus.push_back(layouts.get(name));
    screenParts.requestStageUnload = unloadRequest(parts.stageHandler);
    screenParts.client = parts.client;
    screenParts.steam = parts.steam;
    const auto screen = boost::make_shared<EndGameWindowHandler>(screenParts);
    parts.core->addInputHandler(screen, PAUSE_INPUT);

    // Weak captures: the connections do not keep the screen alive, and after it is freed the
    // signals do nothing.
    boost::weak_ptr<EndGameWindowHandler> weak = screen;
    parts.endGameHandler->connectGameEnded([weak](const EndGame& message) {
        if (const auto held = weak.lock())
            held->onGameEnded(message);
    });
    parts.stageHandler->connectStageLoaded([weak](boost::shared_ptr<Stage> stage) {
        if (const auto held = weak.lock())
            held->onStageLoaded(stage);
    });
    parts.stageHandler->connectStageUnloaded([weak] {
        if (const auto held = weak.lock())
            held->onStageUnloaded();
    });
}

void wireTransformationAchievements(const AchievementsParts& parts)
{
    const auto system = boost::make_shared<SteamTransformationAchievementsSystem>(parts.steam);
    // Weak, as the lambda is stored in the death system's own signal; a death counts as silent
    // only while the death system still exists.
    const boost::weak_ptr<DeathSystem> death = parts.deathSystem;
    // The signals keep the system: nothing else holds it.
    parts.characterLoader->connectMonsterCreated(
        [system](boost::shared_ptr<Monster> monster) { system->onMonsterCreated(monster); });
    parts.stageHandler->connectStageUnloaded([system] { system->onStageUnloaded(); });
    parts.deathSystem->connectDied([system, death](boost::shared_ptr<Human> human) {
        const boost::shared_ptr<DeathSystem> deaths = death.lock();
        system->onHumanDied(human->getType(), deaths && deaths->isSilentDeath());
    });
}

} // namespace

void wireAchievements(const AchievementsParts& given)
{
    // A copy, so a missing Steam system is filled in with the singleton before every step below
    // uses it.
    AchievementsParts parts = given;
    if (!parts.steam)
        parts.steam = steam::SteamSystem::getInstance();
    wireEndGameScreen(parts);
    parts.deathSystem->setKillStatistics(boost::make_shared<SteamKillStatistics>(parts.steam));
    wireTransformationAchievements(parts);
}

} // namespace tolvek

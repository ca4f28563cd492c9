// The start-up's game state: the registry hears of a stage before
// replication creates the characters on it, and both let go at unload.

#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "StageWiringFixture.h"
#include "app/tolvek/GameStateSelection.h"
#include "app/tolvek/GameStateWiring.h"
#include "engine/core/events/EventSystem.h"
#include "engine/world/core/Core.h"
#include "engine/world/core/CoreState.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "engine/world/scenes/SceneBuilder.h"
#include "engine/world/scenes/SceneFactory.h"
#include "engine/world/scenes/Scene.h"
#include "engine/world/scenes/SpawnPoint.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/LoaderServices.h"
#include "game/characters/survivors/NoSurvivorActions.h"
#include "game/rules/Stage.h"
#include "game/rules/StageHandler.h"
#include "game/match/GameStateHandler.h"
#include "game/session/SessionHarness.h"
#include "game/protocol/PlayerInfo.h"
#include "game/protocol/PlayersState.h"
#include "harness/RenderHarness.h"

namespace
{

// Notes the computer's monster it is asked for, with the stage's name.
class RecordingLoader : public tolvek::CharacterLoader
{
public:
    // The base is built with the No... services and a nullptr, so what the loader does rests only
    // on the character handler, the engine and the three overrides below.
    RecordingLoader(boost::shared_ptr<tolvek::CharacterHandler> handler, boost::shared_ptr<core::Core> core)
        : CharacterLoader(handler, boost::make_shared<tolvek::NoScareTrapReset>(),
                          boost::make_shared<tolvek::NoSurvivorActions>(),
                          boost::make_shared<tolvek::NoInsanityReset>(), boost::make_shared<tolvek::NoDustParticles>(),
                          nullptr, core)
    {
    }
    // Records the type as a number, the stage name and " factory" when that flag is set, then
    // returns null so no monster is made; the computer's Blind on Factory with the flag set gives
    // "computer 5 on Factory factory".
    boost::shared_ptr<tolvek::MonsterController> createAiMonster(tolvek::CharacterType type,
                                                                 const scenes::SpawnPoint&, bool, bool factory,
                                                                 const std::string& stageName) override
    {
        calls.push_back("computer " + std::to_string(type) + " on " + stageName + (factory ? " factory" : ""));
        return nullptr;
    }
    boost::shared_ptr<tolvek::LocalPlayerHumanController> createLocalHuman(tolvek::CharacterType type,
                                                                           const scenes::SpawnPoint& point,
                                                                           bool) override
    {
        calls.push_back("survivor " + std::to_string(type));
        // Keeps the address of the spawn point it was given, so a test can compare it with the
        // scene's own; it points into the stage and is only read while the stage is loaded.
        spawnPoint = &point;
        return nullptr;
    }
    boost::shared_ptr<tolvek::MonsterController> takeOverMonster(bool, bool factory) override
    {
        // Records " factory" only when that flag is set; returns null, so nothing is taken over.
        calls.push_back(std::string("take over") + (factory ? " factory" : ""));
        return nullptr;
    }
    const scenes::SpawnPoint* spawnPoint = nullptr;
    // Every creation call in the order it came.
    std::vector<std::string> calls;
};

class GameStateWiringTest : public wiring_test::StageWiringFixture
{
protected:
    // As the program has them before any character is created.
    void prepareEngine() override
    {
        engine->createEventSystem("Ingame");
        engine->createInputSystem("Ingame");
        engine->createSoundSystem("AmbientMusic");
        for (const char* name : {tolvek::StageHandler::PREGAME_STATE, tolvek::StageHandler::MENU_STATE})
            engine->addCoreState(boost::make_shared<core::CoreState>(name, true, true));
    }
    // The recording loader is dropped with the engine's parts, so it does not outlive the engine
    // it was built with.
    void releaseEngineParts() override { loader.reset(); }

    // The host on survivor 0 against the computer's Blind, its game state
    // creating through the recording loader.
    tolvek::GameState hostGame()
    {
        // No peers, so only row 0 plays.
        session_harness::host(*client, {});
        players->players[0]->character = tolvek::SURVIVOR_0;
        players->monsterType = tolvek::BLIND;
        tolvek::GameStateServices services;
        services.characterHandler = boost::make_shared<tolvek::CharacterHandler>();
        // The loader is kept by the fixture as RecordingLoader, so tests can read calls and
        // spawnPoint, and is also handed to the game state as its loader.
        loader = boost::make_shared<RecordingLoader>(services.characterHandler, engine);
        services.loader = loader;
        return tolvek::createGameState(engine, client, stageHandler, nullptr, nullptr, services);
    }

    boost::shared_ptr<RecordingLoader> loader;
};

TEST_F(GameStateWiringTest, TheRegistryHoldsTheStageBeforeReplicationCreatesOnItAndBothLetGoAtUnload)
{
    const tolvek::GameState state = hostGame();

    stageHandler->requestStageLoad("Factory");
    tick();
    ASSERT_TRUE(stageHandler->getStage());
    EXPECT_EQ(stageHandler->getStage(), state.stateHandler->getStage());
    // The order is checked too: the computer's monster is created before the host's survivor.
    EXPECT_EQ((std::vector<std::string>{"computer 5 on Factory factory", "survivor 0"}), loader->calls);

    stageHandler->requestStageUnload();
    tick();
    // After the unload the state handler holds no stage.
    EXPECT_FALSE(state.stateHandler->getStage());
}

// A player who joins the running stage gets the character granted: a survivor
// at its row's spawn point, or the computer's monster taken over. Without a
// stage nothing is made.
TEST_F(GameStateWiringTest, AJoinersCharacterIsMadeOnTheRunningStage)
{
    const tolvek::GameState state = hostGame();
    tolvek::GameStateSelection selection(state.stateHandler, loader);

    // With no stage loaded both calls must reach the loader not at all.
    selection.createLocalSurvivor(tolvek::SURVIVOR_2, 2);
    selection.takeOverMonster();
    EXPECT_TRUE(loader->calls.empty()) << "no stage yet";

    stageHandler->requestStageLoad("Factory");
    tick();
    ASSERT_TRUE(stageHandler->getStage());
    // Cleared so that only the calls made on the loaded stage are compared.
    loader->calls.clear();
    selection.createLocalSurvivor(tolvek::SURVIVOR_2, 2);
    selection.takeOverMonster();
    EXPECT_EQ((std::vector<std::string>{"survivor 2", "take over factory"}), loader->calls);
    // Compared by address: the survivor of row 2 gets exactly the spawn point the scene gives for
    // 2.
    EXPECT_EQ(stageHandler->getStage()->getScene()->getSpawnPoint(2).get(), loader->spawnPoint);
    // The recording loader returns null, so the selection has no character of that type in the
    // game.
    EXPECT_FALSE(selection.isCharacterInGame(tolvek::SURVIVOR_2)) << "the loader made nothing here";

    stageHandler->requestStageUnload();
    tick();
}

} // namespace

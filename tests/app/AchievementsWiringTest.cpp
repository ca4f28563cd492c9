// The start-up's achievements: counted from Steam's first answer on, and the
// end-game screen on the rules' end of a game, the loaded stage and the input
// system "Pause", from the win's awards to the lobby after the unload.

#include <string>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "StageWiringFixture.h"
#include "app/tolvek/AchievementsWiring.h"
#include "engine/media/gui/GuiSystem.h"
#include "engine/media/input/InputSystem.h"
#include "engine/world/core/Core.h"
#include "engine/world/core/CoreState.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "engine/world/scenes/SceneBuilder.h"
#include "engine/world/scenes/SceneFactory.h"
#include "game/accounts/HeldSteam.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/LoaderServices.h"
#include "game/characters/survivors/NoSurvivorActions.h"
#include "game/protocol/PlayerInfo.h"
#include "game/protocol/PlayersState.h"
#include "game/rules/DeathSystem.h"
#include "game/rules/EndGameHandler.h"
#include "game/rules/GameModeSystem.h"
#include "game/rules/StageHandler.h"
#include "game/session/SessionHarness.h"
#include "harness/RenderHarness.h"

namespace
{

// Every name here is loaded in prepareEngine into layouts under that name; the test reads the
// end-game, loading and lobby layouts back by these names.
const char* const LAYOUTS[] = {"EndGame.layout", "Lobby.layout",    "Chat.layout",  "Loading.layout",
                               "Pause.layout",   "OptionsIngame.layout", "Graphics.layout", "Gamma.layout",
                               "Sound.layout",   "Controls.layout", "Connection.layout"};

// Builds an engine with a Pause input system, the Menu, Pregame and Posgame states and the listed
// layouts; each test calls wire() before it plays.
class AchievementsWiringTest : public wiring_test::StageWiringFixture
{
protected:
    void prepareEngine() override
    {
        // The handle is kept so the test can drive the end-game countdown itself through update.
        pauseInput = engine->createInputSystem("Pause");
        for (const char* name : {"Menu", "Pregame", "Posgame"})
        {
            auto state = boost::make_shared<core::CoreState>(name, true, true);
            // Menu is the only state without the Pause input, so Pause updates reach input only in
            // Pregame and Posgame.
            if (std::string(name) != "Menu")
                state->addInputSystem("Pause");
            engine->addCoreState(state);
        }
        // The engine starts in Menu; ending a game must move it to Posgame.
        engine->setCurrentState("Menu");
        for (const char* name : LAYOUTS)
            layouts[name] = engine->getGuiSystem()->loadLayout(name);
    }

    void TearDown() override
    {
        endGame.reset();
        StageWiringFixture::TearDown();
    }

    void releaseEngineParts() override
    {
        // Layouts are cleared here together with the input, before the window goes.
        layouts.clear();
        // The devices go before the window they read.
        pauseInput.reset();
    }

    void wire()
    {
        auto characters = boost::make_shared<tolvek::CharacterHandler>();
        endGame = boost::make_shared<tolvek::EndGameHandler>(stageHandler, client);
        auto death = boost::make_shared<tolvek::DeathSystem>(
            characters, client, boost::make_shared<tolvek::GameModeSystem>(endGame, characters, client));
        auto loader = boost::make_shared<tolvek::CharacterLoader>(
            characters, boost::make_shared<tolvek::NoScareTrapReset>(), boost::make_shared<tolvek::NoSurvivorActions>(),
            boost::make_shared<tolvek::NoInsanityReset>(), boost::make_shared<tolvek::NoDustParticles>(), nullptr,
            engine);
        // As the entry does: the names are registered and answered at start-up;
        // the wiring that comes later takes them as they are.
        steam.ready();
        // Steam is already answered, so the wiring sees registered names at once.
        tolvek::wireAchievements({engine, &layouts, client, stageHandler, endGame, death, loader, steam.system});
    }

    boost::shared_ptr<input::InputSystem> pauseInput;
    utils::PointerMap<std::string, gui::GuiLayout> layouts;
    boost::shared_ptr<tolvek::EndGameHandler> endGame;
    held_steam::HeldSteam steam;
};

TEST_F(AchievementsWiringTest, AWinOnTheHostIsAwardedShownCountedDownAndEndsInTheLobby)
{
    wire();
    session_harness::host(*client, {});
    // The host's own player is a survivor, so the survivors' escape counts as its win.
    players->players[0]->character = tolvek::SURVIVOR_0;
    // The load request is only acted on at the next tick.
    stageHandler->requestStageLoad("Factory");
    tick();
    ASSERT_TRUE(stageHandler->getStage());

    endGame->endGame(tolvek::SURVIVORS_ESCAPED);
    EXPECT_EQ("Posgame", engine->getCurrentStateName());
    EXPECT_TRUE(layouts.get("EndGame.layout")->isVisible());
    EXPECT_EQ(1, steam.stat("games_won"));
    EXPECT_TRUE(steam.achieved(stageHandler->getStage()->getName()));

    // At most eleven one-second updates; the loop stops as soon as the countdown hides the
    // end-game screen.
    for (int second = 0; second < 11 && layouts.get("EndGame.layout")->isVisible(); ++second)
        pauseInput->update(1.0f);
    // The loading screen stands until the next tick unloads the stage, after which the lobby
    // shows.
    EXPECT_TRUE(layouts.get("Loading.layout")->isVisible());
    tick();
    EXPECT_FALSE(stageHandler->getStage());
    EXPECT_FALSE(layouts.get("Loading.layout")->isVisible());
    EXPECT_TRUE(layouts.get("Lobby.layout")->isVisible());
}

} // namespace

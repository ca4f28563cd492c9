// The game's objects are freed at exit: once the program lets go of what it
// built, released the client's observers and shut the engine down, nothing
// the wiring made holds another alive, in the lobby or with a game running.
// The program's own release at its exit is checked by its runs: what the
// client's observers would keep alive holds a sound past the audio library's
// close, and a run fails on "device not closed" (ProgramTest).

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>
#include <gtest/gtest.h>

#include "StageWiringFixture.h"
#include "app/tolvek/AchievementsWiring.h"
#include "app/tolvek/GameStateSelection.h"
#include "app/tolvek/GameSystemsWiring.h"
#include "app/tolvek/GameWindowsWiring.h"
#include "app/tolvek/LobbyWiring.h"
#include "app/tolvek/ObserverPlaces.h"
#include "app/tolvek/PauseHandler.h"
#include "app/tolvek/PlayersStatsWiring.h"
#include "app/tolvek/VoiceChatWiring.h"
#include "engine/media/audio/Sound.h"
#include "engine/media/gui/GuiSystem.h"
#include "engine/world/core/Core.h"
#include "engine/world/core/CoreState.h"
#include "game/accounts/ExitTrigger.h"
#include "game/accounts/GuiReturnBinding.h"
#include "game/accounts/HeldSteam.h"
#include "game/accounts/PlayerProfile.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/berserker/BerserkerSetup.h"
#include "game/characters/berserker/BerserkerTeleportSystem.h"
#include "game/characters/blind/BlindMonsterHearingSystem.h"
#include "game/characters/insanity/InsanitySystem.h"
#include "game/characters/monsters/MonsterArmsEffect.h"
#include "game/characters/statue/StatueClonesSystem.h"
#include "game/characters/survivors/RemotePlayerHumanController.h"
#include "game/match/GameNetworkHandler.h"
#include "game/match/GameStateHandler.h"
#include "game/protocol/GameSettings.h"
#include "game/protocol/PlayerInfo.h"
#include "game/protocol/PlayersState.h"
#include "game/rules/DeathSystem.h"
#include "game/rules/EndGameHandler.h"
#include "game/rules/GameEndingRoomSystem.h"
#include "game/rules/GameModeSystem.h"
#include "game/rules/ItemRules.h"
#include "game/rules/ManipulationSystem.h"
#include "game/rules/ScareTrap.h"
#include "game/rules/ScareTrapSystem.h"
#include "game/rules/SpectatorCameraSystem.h"
#include "game/rules/StageDatabase.h"
#include "game/rules/StageFacts.h"
#include "game/rules/StageHandler.h"
#include "game/session/LobbyFacts.h"
#include "game/session/MessageSystem.h"
#include "game/session/SessionHarness.h"
#include "game/session/TolvekSave.h"
#include "game/session/VoiceChatHandler.h"
#include "game/ui/LobbyButtonHandlers.h"
#include "game/ui/LobbyWindowHandler.h"
#include "game/ui/ParticleFxHandler.h"
#include "game/ui/PlayersStatsHandler.h"

namespace exit_release_test
{

// The layouts the wiring finds, as the start-up loads them.
const char* const LAYOUTS[] = {
    "Title.layout",    "Lobby.layout",         "Chat.layout",          "_CharacterSelection.layout",
    "Loading.layout",  "AllowedMonsters.layout", "StageSelection.layout", "Pause.layout",
    "StartGame.layout", "OptionsIngame.layout", "Credits.layout",       "EndGame.layout",
    "Graphics.layout", "Gamma.layout",         "Sound.layout",         "Controls.layout",
    "Connection.layout", "Crosshair.layout"};

// What is watched, by name, without holding it.
class Watched
{
public:
    // Keeps only a weak reference, so watching never lengthens a lifetime; the object is first
    // turned into shared_ptr<const void> so that objects of any type share one vector.
    template <class T> void add(const std::string& name, const boost::shared_ptr<T>& object)
    {
        // A null object would give an entry that is expired from the start and would hide a part
        // that was never made; ASSERT here returns from add only, but still fails the test.
        ASSERT_TRUE(object) << name;
        // The shared_ptr<const void> shares the object's control block, so expired() and
        // use_count() later report on the watched object itself.
        entries.emplace_back(name, boost::weak_ptr<const void>(boost::shared_ptr<const void>(object)));
    }
    // "name (held n times)" for each one still alive.
    std::vector<std::string> alive() const
    {
        // Expired entries are skipped; for each live one use_count gives how many strong holders
        // are left, for example "lobby (held 2 times)" when two owners remain.
        std::vector<std::string> names;
        for (const auto& entry : entries)
            if (!entry.second.expired())
                names.push_back(entry.first + " (held " + std::to_string(entry.second.use_count()) + " times)");
        return names;
    }

private:
    // Name and weak reference in the order added, so alive() lists survivors in watch order.
    std::vector<std::pair<std::string, boost::weak_ptr<const void>>> entries;
};

// Where the program is when it exits: in the lobby (no monster), or in a game
// where the host plays the character given against the monster given.
struct ExitCase
{
    // Also becomes the test's suffix through the name generator in INSTANTIATE_TEST_SUITE_P, so it
    // must hold only letters, digits and underscores.
    const char* name;
    tolvek::CharacterType hostPlays;
    // NO_CHARACTER here is the lobby case: wireAndRun then skips runGame.
    tolvek::CharacterType monster;
};

// Lets gtest print a failing parameter by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const ExitCase& c)
{
    return out << c.name;
}

// The engine, client, players and stage handler come from StageWiringFixture; the overrides add
// the event, input and sound systems, states and layouts the wiring looks up by name, and change
// teardown for a run whose engine is already shut down.
class ExitReleaseTest : public wiring_test::StageWiringFixture, public ::testing::WithParamInterface<ExitCase>
{
protected:
    void prepareEngine() override
    {
        engine->createEventSystem("Menu");
        engine->createEventSystem("Ingame");
        // The three input systems, and below the three core states, are the names the wiring asks
        // the engine for; each state also takes the Pause input system.
        for (const char* name : {"Menu", "Pause", "Ingame"})
            engine->createInputSystem(name);
        engine->createSoundSystem("VoiceChat");
        engine->createSoundSystem("AmbientMusic");
        for (const char* name : {tolvek::StageHandler::MENU_STATE, tolvek::StageHandler::PREGAME_STATE,
                                 tolvek::EndGameHandler::POSGAME_STATE})
        {
            auto state = boost::make_shared<core::CoreState>(name, true, true);
            state->addInputSystem("Pause");
            engine->addCoreState(state);
        }
        // The run starts in the menu state, which is where the lobby case stays until exit.
        engine->setCurrentState(tolvek::StageHandler::MENU_STATE);
        // Every layout is loaded once into layouts, which the window wirings receive as &layouts;
        // it must stay filled until releaseEngineParts or aliveAfterExit clears it.
        for (const char* name : LAYOUTS)
            layouts[name] = engine->getGuiSystem()->loadLayout(name);
        // Both the save and the GameSettings singleton go back to defaults, so no setting from an
        // earlier case carries into this one.
        settings->resetDefaults();
        tolvek::GameSettings::getInstance()->resetDefaults();
    }

    // The layouts are the fixture's hold on the engine's GUI, dropped as part of releasing what
    // the fixture keeps of the engine.
    void releaseEngineParts() override { layouts.clear(); }

    // The engine is already down when the test got as far as the exit.
    void TearDown() override
    {
        // Without an exit the base fixture tears down as usual; after aliveAfterExit the stage
        // handler, client and engine are already gone, and only the singletons are put back.
        if (!exited)
            return StageWiringFixture::TearDown();
        // PlayersState and GameSettings outlive the fixture, so the rows, monster type and
        // settings are cleared for the next case.
        players->players.clear();
        players->monsterType = tolvek::NO_CHARACTER;
        tolvek::GameSettings::getInstance()->resetDefaults();
    }

    // The start-up's wiring from the stage handler on, in the entry's order;
    // with a game, a stage runs with the host's character, a remote survivor
    // killed and the monster when the program lets go.
    void wireAndRun(Watched& watched, const ExitCase& exit)
    {
        // The stage handler is registered as an observer and as a DEFAULT event handler before
        // anything that listens to it is built.
        client->addObserver(stageHandler, tolvek::observer_place::STAGE_HANDLER);
        engine->addEventHandler(stageHandler, core::Core::DEFAULT);
        // One LobbyFacts, built over the players, the settings and the stage handler, is handed to
        // the client and to every game system through parts.
        const auto facts = boost::make_shared<tolvek_network::LobbyFacts>(
            players, tolvek::GameSettings::getInstance(), boost::make_shared<tolvek::StageFacts>(stageHandler));
        client->setSessionFacts(facts);
        const auto particleFx = boost::make_shared<tolvek::ParticleFxHandler>(engine->getSceneManager(), settings);
        // The same bundle goes to createGameSystems, addInsanityEffects, createVoiceChat and
        // addGameEndingRooms, so every wiring sees the same engine, client, stage handler, facts,
        // settings and particle handler.
        const tolvek::GameSystemsParts parts{engine, client, stageHandler, facts, settings, particleFx};
        tolvek::GameSystems systems = tolvek::createGameSystems(parts);
        tolvek::addInsanityEffects(systems, parts, nullptr);
        const boost::shared_ptr<tolvek::VoiceChatHandler> voiceChat = tolvek::createVoiceChat(parts, systems);
        // The lambda captures particleFx by value, so the stage handler's signal holds the
        // particle handler for as long as the connection lasts.
        stageHandler->connectStageUnloaded([particleFx] { particleFx->clearSceneNode(); });
        // The lobby's windows as the start-up builds them; the stage's signals hold them.
        const tolvek::LobbyWindows lobbyWindows = tolvek::buildLobbyWindows(
            engine, layouts, client, stageHandler, boost::make_shared<tolvek::SavedGuiReturnBinding>(settings),
            boost::make_shared<tolvek::StageDatabase>(harness::gameDataFolder() + "/Resources/Stages"));
        // Kept by name because it is both watched and passed on to wireGameWindows.
        const boost::shared_ptr<tolvek::LobbyWindowHandler> lobby = lobbyWindows.lobby;
        tolvek::wireGameWindows({engine, &layouts, client, stageHandler, settings,
                                 boost::make_shared<tolvek::PauseHandler>(), boost::make_shared<tolvek::PlayerProfile>(),
                                 boost::make_shared<tolvek::ExitTrigger>(), lobby,
                                 boost::make_shared<tolvek::GameStateSelection>(systems.state.stateHandler,
                                                                                systems.state.loader)});
        tolvek::addGameEndingRooms(systems, parts);
        // The held system is made ready before wireAchievements is given steam.system.
        steam.ready();
        tolvek::wireAchievements({engine, &layouts, client, stageHandler, systems.endGame, systems.death,
                                  systems.state.loader, steam.system});
        const tolvek::PlayersStats stats = tolvek::wirePlayersStats(
            {engine, client, stageHandler, settings, lobbyWindows.kickHandler, systems.state.facts});

        // Watching starts only once every wiring is done, so the check covers every connection the
        // exit must undo.
        watched.add("client", client);
        watched.add("stage handler", stageHandler);
        watched.add("end of game", systems.endGame);
        watched.add("game modes", systems.gameModes);
        watched.add("deaths", systems.death);
        watched.add("items", systems.items);
        watched.add("grabs", systems.manipulation);
        watched.add("spectator", systems.spectator);
        watched.add("scare traps", systems.scareTraps);
        watched.add("Blind's hearing", systems.blindHearing);
        watched.add("Statue's clones", systems.statueClones);
        watched.add("Berserker's systems", systems.berserker);
        // The Berserker's set-up and teleports are watched apart from their owner, so a part held
        // elsewhere shows even when the owner itself is freed.
        watched.add("Berserker's set-up", systems.berserker->setup);
        watched.add("Berserker's teleports", systems.berserker->teleports);
        watched.add("ending rooms", systems.endingRooms);
        watched.add("insanity", systems.insanity);
        watched.add("monster's arms", systems.arms);
        watched.add("character handler", systems.state.characterHandler);
        watched.add("character loader", systems.state.loader);
        watched.add("game state", systems.state.stateHandler);
        watched.add("replication", systems.state.networkHandler);
        watched.add("voice chat", voiceChat);
        watched.add("players' list", stats.handler);
        watched.add("lobby", lobby);
        // In the lobby case only the wiring itself must let go; with a monster set, a stage is
        // played first.
        if (exit.monster != tolvek::NO_CHARACTER)
            runGame(watched, systems, exit);
        // As the entry's scope ends: voice stops before what it reads goes.
        voiceChat->release();
    }

    void runGame(Watched& watched, const tolvek::GameSystems& systems, const ExitCase& exit)
    {
        // The host is row 0 and one peer at port 40001 is row 1, so both rows exist for the
        // characters set below.
        session_harness::host(*client, {{1, 40001}});
        players->players[0]->character = exit.hostPlays;
        players->players[1]->character = tolvek::SURVIVOR_1;
        players->monsterType = exit.monster;
        // tick advances the stage handler until the requested load has finished, which the ASSERT
        // below checks before anything reads the stage.
        stageHandler->requestStageLoad("Factory");
        tick();
        ASSERT_TRUE(stageHandler->getStage());
        // The remote survivor is made and handed to the state handler, so it is a character in
        // play that the death system can kill.
        systems.state.stateHandler->addHumanController(
            systems.state.loader->createRemoteHuman(tolvek::SURVIVOR_1, false), false);
        watched.add("stage", stageHandler->getStage());
        watched.add("survivor", systems.state.characterHandler->getHuman(tolvek::SURVIVOR_1));
        // The remote survivor's body lies on the stage when the program exits.
        systems.death->kill(tolvek::SURVIVOR_1, false);
        watched.add("monster", systems.state.characterHandler->getMonster());
        watched.add("monster's controller", systems.state.loader->getMonsterController());
        // Only a host playing a survivor has a local character of its own; a host playing the
        // monster is covered by the monster entries above.
        if (tolvek::isSurvivorType(exit.hostPlays))
            watched.add("host's survivor", systems.state.stateHandler->getLocalCharacter());
        // The stage is expected to have scare traps; the first one is watched down to its object
        // and its sound.
        ASSERT_FALSE(systems.scareTraps->getTraps().empty());
        const boost::shared_ptr<tolvek::ScareTrap> trap = systems.scareTraps->getTraps().front();
        watched.add("a scare trap", trap);
        watched.add("a scare trap's object", trap->getObject());
        // Freed, not only let go of the audio library by the engine's shutdown.
        watched.add("a scare trap's sound", trap->getSound());
    }

    // Releases in the program's exit order: the stage handler, the client's observers, the client,
    // the layouts, the message system's instance and last the engine. Watched is local here, so
    // after shutdown only its weak references remain and alive() names whatever another object
    // still holds.
    std::vector<std::string> aliveAfterExit(const ExitCase& exit)
    {
        Watched watched;
        wireAndRun(watched, exit);
        // Resetting the fixture's own handles is the program letting go of what it built; anything
        // still alive afterwards is held by something the wiring made.
        stageHandler.reset();
        client->releaseObservers();
        client.reset();
        layouts.clear();
        // The message system's singleton instance is released so it is not left as a holder.
        tolvek::MessageSystem::releaseInstance();
        engine->shutdown();
        // Set only once the engine is down, so TearDown skips the base fixture's teardown of the
        // engine for this case.
        exited = true;
        return watched.alive();
    }

    utils::PointerMap<std::string, gui::GuiLayout> layouts;
    // A save file in the fixture's setup folder, put back to defaults by prepareEngine.
    const boost::shared_ptr<tolvek::TolvekSave> settings =
        boost::make_shared<tolvek::TolvekSave>(setup.folder() + "/tolvek.save");
    held_steam::HeldSteam steam;
    // False until aliveAfterExit has shut the engine down; TearDown reads it to choose its path.
    bool exited = false;
};

TEST_P(ExitReleaseTest, NothingTheWiringBuiltOutlivesTheProgramsHold)
{
    // Comparing with an empty vector makes a failure print each survivor's name and how many times
    // it is still held.
    EXPECT_EQ(std::vector<std::string>(), aliveAfterExit(GetParam()));
}

// The lobby case, the host as a survivor against the Statue, and the host as each of the four
// monsters.
INSTANTIATE_TEST_SUITE_P(
    Exits, ExitReleaseTest,
    ::testing::Values(ExitCase{"InTheLobby", tolvek::NO_CHARACTER, tolvek::NO_CHARACTER},
                      ExitCase{"AsASurvivor", tolvek::SURVIVOR_0, tolvek::STATUE},
                      ExitCase{"AsTheSpectrum", tolvek::SPECTRUM, tolvek::SPECTRUM},
                      ExitCase{"AsTheBlind", tolvek::BLIND, tolvek::BLIND},
                      ExitCase{"AsTheBerserker", tolvek::BERSERKER, tolvek::BERSERKER},
                      ExitCase{"AsTheStatue", tolvek::STATUE, tolvek::STATUE}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

} // namespace exit_release_test

// The start-up's game systems: their registrations and connections come in
// one fixed order, every monster kind loads as its own class with the set-up
// of whoever drives it (its player's with its light), the dust follows the
// local survivor, the Spectrum's form changes are told, the Statue keeps its
// mode when taken over and its clones their numbers when this copy comes to
// host, and a missing start-up sound is named. In a game: grabs end with their
// holders, each stage starts its own watch, a respawn shows one inventory, a
// joiner takes a leaver's type, a new host ends a game nobody can play on in,
// and voice follows the characters in play.

#include <algorithm>
#include <list>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <BulletDynamics/ConstraintSolver/btPoint2PointConstraint.h>
#include <BulletDynamics/Dynamics/btDynamicsWorld.h>
#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <OgreLight.h>
#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <MyGUI.h>

#include "app/tolvek/GameStateSelection.h"
#include "app/tolvek/GameSystemsWiring.h"
#include "app/tolvek/KindViews.h"
#include "app/tolvek/VoiceChatWiring.h"
#include "engine/media/gui/MouseCursor.h"
#include "engine/media/input/ButtonCodes.h"
#include "engine/world/core/Core.h"
#include "engine/world/core/CoreState.h"
#include "engine/world/generic_character/CharacterActions.h"
#include "engine/world/generic_character/Move.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "engine/world/old_entities/Object.h"
#include "engine/world/physics/PhysicsSystem.h"
#include "engine/world/scenes/SceneBuilder.h"
#include "engine/world/scenes/SceneFactory.h"
#include "game/characters/berserker/Berserker.h"
#include "game/characters/blind/Blind.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/statue/CloneParts.h"
#include "game/characters/statue/DestroyerLogicComponent.h"
#include "game/characters/survivors/HumanController.h"
#include "game/characters/survivors/Human.h"
#include "game/characters/statue/LocalPlayerStatueController.h"
#include "game/characters/monsters/MonsterController.h"
#include "game/characters/statue/ObjectCloneFigure.h"
#include "game/characters/survivors/RemotePlayerHumanController.h"
#include "game/characters/spectrum/Spectrum.h"
#include "game/characters/statue/Statue.h"
#include "game/characters/statue/StatueClonesSystem.h"
#include "game/characters/statue/StatueModes.h"
#include "game/characters/statue/StatueSpeedComponent.h"
#include "game/rules/EndGameHandler.h"
#include "game/characters/survivors/ItemActions.h"
#include "game/rules/Item.h"
#include "game/rules/ItemDatabase.h"
#include "game/rules/DeathSystem.h"
#include "game/rules/GameModeSystem.h"
#include "game/rules/LifeMode.h"
#include "game/rules/LocalPlayer.h"
#include "game/rules/ManipulationSystem.h"
#include "game/rules/SpectatorCameraSystem.h"
#include "game/rules/StageFacts.h"
#include "game/rules/StageHandler.h"
#include "game/match/GameStateHandler.h"
#include "game/session/LobbyFacts.h"
#include "game/session/VoiceChatHandler.h"
#include "game/session/VoiceDoubles.h"
#include "game/session/SessionHarness.h"
#include "game/session/TolvekSave.h"
#include "game/protocol/GameSettings.h"
#include "game/protocol/HostInfo.h"
#include "game/protocol/PlayerInfo.h"
#include "game/protocol/SpawnStatueClone.h"
#include "game/protocol/PlayersState.h"
#include "game/protocol/RemovePlayer.h"
#include "game/ui/ParticleFxHandler.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "harness/RenderHarness.h"

namespace
{

// Builds a real engine with a render window, a client, a stage handler, the players singleton and
// the parts bundle for every test; each test then hosts or joins a session itself and calls
// createGameSystems with those parts.
class GameSystemsWiringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The renderer is prepared before initialise, which opens the engine on the setup folder
        // and the data folder.
        harness::prepareRenderer();
        // dataFolder is virtual, so MissingStartSound can point the engine at a copy of the data
        // with one file left out.
        const std::string data = dataFolder();
        engine->initialise("Ombrix", setup.folder(), data);
        engine->addResourceFolder(data + core::Core::RESOURCES_FOLDER);
        engine->initialiseResourceGroups();
        // Only the event, input and sound systems and the core states that the wiring looks up by
        // name are created here.
        engine->createEventSystem("Ingame");
        engine->createInputSystem("Ingame");
        engine->createSoundSystem("AmbientMusic");
        for (const char* name : {tolvek::StageHandler::PREGAME_STATE, tolvek::StageHandler::MENU_STATE,
                                 tolvek::EndGameHandler::POSGAME_STATE})
            engine->addCoreState(boost::make_shared<core::CoreState>(name, true, true));
        client = boost::make_shared<tolvek_network::TolvekClient>(
            boost::make_shared<game_network::UdpPunchThroughClient>());
        stageHandler = boost::make_shared<tolvek::StageHandler>(
            engine, boost::make_shared<scenes::SceneBuilder>(engine->getSceneManager(), core::Core::DEFAULT, ""),
            boost::make_shared<scenes::SceneFactory>(engine->getSceneManager()),
            boost::make_shared<tolvek::MenuBackground>(), client);
        settings->resetDefaults();
        players = tolvek::PlayersState::getInstance();
        // Every row gets an empty PlayerInfo, so tests can write players[0] to players[ROWS-1]
        // directly; PlayersState is a singleton, and TearDown clears the rows again.
        for (int row = 0; row < tolvek::PlayersState::ROWS; ++row)
            players->addPlayer(boost::make_shared<tolvek::PlayerInfo>());
        const auto particles = boost::make_shared<tolvek::ParticleFxHandler>(engine->getSceneManager(), settings);
        // facts is left null here; only the tests that need the lobby's facts fill it in
        // themselves.
        parts = {engine, client, stageHandler, nullptr, settings, particles};
    }

    void TearDown() override
    {
        // PlayersState and GameSettings outlive the fixture, so their rows, monster type and
        // settings are put back before anything else is released.
        players->players.clear();
        players->monsterType = tolvek::NO_CHARACTER;
        tolvek::GameSettings::getInstance()->resetDefaults();
        // Releases run from the game's holders down to the engine: stage handler, the client's
        // observers and client, the parts bundle, the entity system's objects, and the engine
        // last.
        stageHandler.reset();
        client->releaseObservers();
        client.reset();
        // What the test holds of the engine goes before the engine does.
        parts = tolvek::GameSystemsParts{};
        // The entity system is a singleton, so its objects are destroyed explicitly before the
        // engine they live in shuts down.
        old_entities::EntitySystem::getInstance()->destroyAllObjects();
        engine->shutdown();
    }

    virtual std::string dataFolder() { return harness::gameDataFolder(); }

    // Each tick is 0.05 seconds of the stage handler; the default of COUNTDOWN ticks is what the
    // tests use to let a requested load or unload finish before they check the stage.
    void tick(int ticks = tolvek::StageHandler::COUNTDOWN)
    {
        for (int i = 0; i < ticks; ++i)
            stageHandler->handle(0.05f);
    }

    // The host plays without a character; its spectator's views are counted.
    tolvek::GameSystems watchWithoutACharacter(int& views)
    {
        // An empty peer list: the host is alone in its session.
        session_harness::host(*client, {});
        players->players[0]->character = tolvek::RANDOM_CHARACTER;
        const tolvek::GameSystems systems = tolvek::createGameSystems(parts);
        // views is captured by reference, so the caller's int must outlive the spectator's
        // connection; each test keeps it on its own stack for the whole test.
        systems.spectator->connectSpectating([&views] { ++views; });
        return systems;
    }

    harness::SetupFolder setup;
    const boost::shared_ptr<core::Core> engine = core::Core::getInstance();
    const boost::shared_ptr<tolvek::TolvekSave> settings =
        boost::make_shared<tolvek::TolvekSave>(setup.folder() + "/tolvek.save");
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<tolvek::StageHandler> stageHandler;
    boost::shared_ptr<tolvek::PlayersState> players;
    tolvek::GameSystemsParts parts;
};

TEST_F(GameSystemsWiringTest, RegistrationsAndConnectionsComeInTheirFixedOrder)
{
    // addGameEndingRooms is called after createGameSystems, so its entries come at the end of
    // order.
    tolvek::GameSystems systems = tolvek::createGameSystems(parts);
    tolvek::addGameEndingRooms(systems, parts);
    // Each entry names a kind of hook (event system, input system, observer, loaded, unloaded,
    // died, respawn, teleported) and the system it was made for; the exact list is pinned, so
    // adding or moving any registration in the wiring changes this test.
    const std::vector<std::string> expected = {
        "event Default lifeMode", "event Ingame insanity", "event Ingame blindHearing", "event Ingame statueClones",
        "event Ingame scareTraps", "input Ingame spectator", "observer endGame", "observer death",
        "observer blindHearing", "observer items", "observer scareTraps", "observer manipulation",
        "event Ingame berserkerRegeneration", "observer berserkerTeleport", "event Ingame berserkerTeleport",
        "observer statueClones", "loaded endGame", "unloaded endGame", "loaded lifeMode", "unloaded lifeMode",
        "loaded death", "unloaded death", "loaded blindHearing", "unloaded blindHearing", "loaded items",
        "unloaded items", "loaded scareTraps", "unloaded scareTraps", "loaded manipulation",
        "unloaded manipulation", "loaded spectator", "unloaded spectator", "unloaded insanity",
        "observer gameState", "observer gameNetwork", "event Default gameNetwork", "loaded gameState",
        "loaded gameNetwork", "unloaded gameNetwork", "died characters", "died insanity", "died gameState",
        "died gameNetwork", "loaded berserker", "unloaded berserker", "unloaded statueClones", "respawn gameState",
        "teleported scareTraps", "teleported gameNetwork", "died manipulation", "loaded endingRooms",
        "unloaded endingRooms", "event Ingame endingRooms"};
    EXPECT_EQ(expected, systems.order);
}

// One monster kind with who drives it and what its player's light is expected to show.
struct KindCase
{
    tolvek::CharacterType kind;
    bool hostPlaysIt;
    // The monster is of its kind's own class.
    bool (*ownClass)(const tolvek::Monster&);
    // Its player's light shines from the start; the Spectrum's and the
    // Berserker's come with their forms.
    bool litFromTheStart;
};

// Named by kind and driver, so no address shows in the case's name.
void PrintTo(const KindCase& kind, std::ostream* out)
{
    *out << int(kind.kind) << (kind.hostPlaysIt ? " for its player" : " for the computer");
}

// A dynamic_cast of the monster's address; true when the monster is of that class or derives from
// it.
template <class Kind> bool is(const tolvek::Monster& monster)
{
    return dynamic_cast<const Kind*>(&monster) != nullptr;
}

class MonsterKindTest : public GameSystemsWiringTest, public ::testing::WithParamInterface<KindCase>
{
};

// The light that travels with the monster's figure; none when it has none.
const Ogre::Light* lightOn(const tolvek::Monster& monster)
{
    // The first light attached to the actor's scene node; other attached objects are passed over,
    // and none found gives null.
    for (const Ogre::MovableObject* object : monster.getActor()->getSceneNode()->getAttachedObjects())
        if (const auto* light = dynamic_cast<const Ogre::Light*>(object))
            return light;
    return nullptr;
}

// The rules hold the stage while it is loaded and let go of it at unload.
TEST_P(MonsterKindTest, TheMonsterLoadsAsItsKindDrivenByItsPlayerOrTheComputer)
{
    const KindCase& kind = GetParam();
    session_harness::host(*client, {});
    // When the computer drives the monster, the host plays survivor 0 instead.
    players->players[0]->character = kind.hostPlaysIt ? kind.kind : tolvek::SURVIVOR_0;
    players->monsterType = kind.kind;
    const tolvek::GameSystems systems = tolvek::createGameSystems(parts);

    stageHandler->requestStageLoad("Factory");
    tick();
    ASSERT_TRUE(stageHandler->getStage());
    // The end-of-game handler and the state handler must both hold the very stage the stage
    // handler loaded.
    EXPECT_EQ(stageHandler->getStage(), systems.endGame->getStage());
    EXPECT_EQ(stageHandler->getStage(), systems.state.stateHandler->getStage());
    const boost::shared_ptr<tolvek::Monster> monster = systems.state.characterHandler->getMonster();
    ASSERT_TRUE(monster);
    EXPECT_TRUE(kind.ownClass(*monster));
    ASSERT_TRUE(systems.state.loader->getMonsterController());
    // The controller's kind tells who drives the monster: the host's player or the computer.
    EXPECT_EQ(kind.hostPlaysIt ? tolvek::MonsterController::LOCAL_PLAYER : tolvek::MonsterController::COMPUTER,
              systems.state.loader->getMonsterController()->getKind());
    // Its player sees by a white point light of range 3; the computer needs none.
    const Ogre::Light* light = lightOn(*monster);
    // Only a monster driven by its player carries a light; one driven by the computer has none.
    EXPECT_EQ(kind.hostPlaysIt, light != nullptr);
    if (light)
    {
        EXPECT_EQ(Ogre::Light::LT_POINT, light->getType());
        EXPECT_FLOAT_EQ(3.0f, light->getAttenuationRange());
        EXPECT_EQ(Ogre::ColourValue::White, light->getDiffuseColour());
        // Visibility follows litFromTheStart: in the table only the Blind and the Statue driven by
        // their players start lit.
        EXPECT_EQ(kind.litFromTheStart, light->isVisible());
    }

    stageHandler->requestStageUnload();
    tick();
    // After the unload neither holds the stage any more.
    EXPECT_FALSE(systems.endGame->getStage());
    EXPECT_FALSE(systems.state.stateHandler->getStage());
}

// Indexes the names by the kind's offset from SPECTRUM, so the four kinds used in the table must
// follow SPECTRUM in the order Spectrum, Blind, Berserker, Statue.
std::string caseName(const ::testing::TestParamInfo<KindCase>& info)
{
    const char* const kinds[] = {"Spectrum", "Blind", "Berserker", "Statue"};
    return std::string(kinds[info.param.kind - tolvek::SPECTRUM]) +
           (info.param.hostPlaysIt ? "ForItsPlayer" : "ForTheComputer");
}

// Each kind twice, once for the computer and once for its player, giving names such as
// BlindForItsPlayer.
INSTANTIATE_TEST_SUITE_P(EveryKind, MonsterKindTest,
                         ::testing::Values(KindCase{tolvek::SPECTRUM, false, &is<tolvek::Spectrum>, false},
                                           KindCase{tolvek::SPECTRUM, true, &is<tolvek::Spectrum>, false},
                                           KindCase{tolvek::BLIND, false, &is<tolvek::Blind>, false},
                                           KindCase{tolvek::BLIND, true, &is<tolvek::Blind>, true},
                                           KindCase{tolvek::BERSERKER, false, &is<tolvek::Berserker>, false},
                                           KindCase{tolvek::BERSERKER, true, &is<tolvek::Berserker>, false},
                                           KindCase{tolvek::STATUE, false, &is<tolvek::Statue>, false},
                                           KindCase{tolvek::STATUE, true, &is<tolvek::Statue>, true}),
                         &caseName);

} // namespace

namespace
{

// The host plays the first survivor against the computer's Blind.
class WiredSurvivorTest : public GameSystemsWiringTest
{
protected:
    // Hosts alone with survivor 0 against the Blind, requests Factory and ticks the countdown;
    // callers check the stage or the characters themselves.
    tolvek::GameSystems loadFactory()
    {
        session_harness::host(*client, {});
        players->players[0]->character = tolvek::SURVIVOR_0;
        players->monsterType = tolvek::BLIND;
        tolvek::GameSystems systems = tolvek::createGameSystems(parts);
        stageHandler->requestStageLoad("Factory");
        tick();
        return systems;
    }

    // True only when the dust particle system exists and hangs from this human's own scene node.
    bool dustOn(const tolvek::Human& human) const
    {
        Ogre::SceneManager* scene = engine->getSceneManager();
        return scene->hasParticleSystem(tolvek::ParticleFxHandler::DUST) &&
               scene->getParticleSystem(tolvek::ParticleFxHandler::DUST)->getParentSceneNode() ==
                   human.getActor()->getSceneNode();
    }
};

TEST_F(WiredSurvivorTest, TheDustFollowsTheLocalSurvivorUntilTheStageUnloads)
{
    // The save was put back to defaults in SetUp; the next test shows that the default leaves the
    // dust off.
    settings->particleEffects = true;
    const tolvek::GameSystems systems = loadFactory();
    const boost::shared_ptr<tolvek::Human> survivor = systems.state.characterHandler->getHuman(tolvek::SURVIVOR_0);
    ASSERT_TRUE(survivor);
    EXPECT_TRUE(dustOn(*survivor));

    stageHandler->requestStageUnload();
    tick();
    // The unload removes the dust particle system from the scene, not only moves it off the
    // survivor.
    EXPECT_FALSE(engine->getSceneManager()->hasParticleSystem(tolvek::ParticleFxHandler::DUST));
}

TEST_F(WiredSurvivorTest, WithTheOptionOffThereIsNoDust)
{
    const tolvek::GameSystems systems = loadFactory();
    ASSERT_TRUE(systems.state.characterHandler->getHuman(tolvek::SURVIVOR_0));
    EXPECT_FALSE(engine->getSceneManager()->hasParticleSystem(tolvek::ParticleFxHandler::DUST));
}

// The local survivor's items show in the inventory window, in the order obtained.
TEST_F(WiredSurvivorTest, TheLocalSurvivorsItemsShowInTheInventoryWindow)
{
    // The item database is loaded so the ids added below have pictures to show.
    tolvek::ItemDatabase::getInstance()->load();
    const tolvek::GameSystems systems = loadFactory();
    const boost::shared_ptr<tolvek::Human> local = systems.state.characterHandler->getHuman(tolvek::SURVIVOR_0);
    ASSERT_TRUE(local);
    // Searches the whole GUI for the slot: "none" means no widget of that name, an empty string a
    // slot without a picture.
    const auto slotPicture = [](const std::string& slot) {
        MyGUI::Widget* box = MyGUI::Gui::getInstance().findWidgetT(slot, false);
        return box ? box->castType<MyGUI::ImageBox>()->_getTextureName() : std::string("none");
    };
    EXPECT_EQ("", slotPicture("Item1"));
    // Items 5 and 12 are added in that order, so slot 1 shows 5's picture, slot 2 shows 12's and
    // slot 3 stays empty.
    for (int id : {5, 12})
        local->getInventory()->addItem(boost::make_shared<tolvek::Item>(id), false);
    EXPECT_EQ("icon_key.png", slotPicture("Item1"));
    EXPECT_EQ("icon_key3.png", slotPicture("Item2"));
    EXPECT_EQ("", slotPicture("Item3"));
    // One frame is rendered and the window saved as a picture beside the tests.
    graphics::GraphicsSystem& graphics = *engine->getGraphicsSystem();
    graphics.renderOneFrame();
    harness::writeWindowToPng(graphics.getRenderWindow(),
                              (boost::filesystem::current_path() / "inventory-window.png").string());

    // The window goes with the stage, and no picture stays for the next game.
    stageHandler->requestStageUnload();
    tick();
    // "none" means the slot widget itself is gone after the unload.
    EXPECT_EQ("none", slotPicture("Item1"));
}

// A door on the stage that opens without a key.
boost::shared_ptr<old_entities::Object> freeDoor()
{
    const auto objects = old_entities::EntitySystem::getInstance()->getAllObjects();
    // The first object with a mask from 1000 to 1499 that is not static and has a rigid body; null
    // when the stage has none, which the caller asserts.
    for (const boost::shared_ptr<old_entities::Object>& object : *objects)
        if (object->getMask() >= 1000 && object->getMask() < 1500 && !object->isStatic() && object->getRigidBody())
            return object;
    return nullptr;
}

// Only point-to-point constraints are collected; the caller compares counts before and after, so
// such constraints already on the stage do not disturb the check.
std::vector<btPoint2PointConstraint*> grabConstraints(btDynamicsWorld& world)
{
    std::vector<btPoint2PointConstraint*> found;
    for (int i = 0; i < world.getNumConstraints(); ++i)
        if (auto* grab = dynamic_cast<btPoint2PointConstraint*>(world.getConstraint(i)))
            found.push_back(grab);
    return found;
}

// On the host, whose player plays survivor 0, another player's character
// holds a door and then dies or leaves the session.
struct LetGoCase
{
    const char* name;
    tolvek::CharacterType grabber;
    // True: the holder leaves through a RemovePlayer for row 1; false: the death system kills it.
    bool leaves;
};

// Named in test lists by its name, not by its bytes.
void PrintTo(const LetGoCase& c, std::ostream* out)
{
    *out << c.name;
}

class LetGoTest : public WiredSurvivorTest, public ::testing::WithParamInterface<LetGoCase>
{
};

TEST_P(LetGoTest, AGrabEndsWithItsHoldersDeathOrLeavingAndTheDoorOpensForAnother)
{
    const LetGoCase& c = GetParam();
    // Row 1 is set before loadFactory, which sets only row 0 and the monster; with BLIND here row
    // 1 plays the monster itself.
    players->players[1]->name = "other";
    players->players[1]->character = c.grabber;
    const tolvek::GameSystems systems = loadFactory();
    // A survivor grabber needs its remote character added; the monster already exists after the
    // load.
    if (tolvek::isSurvivorType(c.grabber))
        systems.state.stateHandler->addHumanController(systems.state.loader->createRemoteHuman(c.grabber, false),
                                                       false);
    const boost::shared_ptr<old_entities::Object> door = freeDoor();
    ASSERT_TRUE(door);
    btDynamicsWorld& world = *engine->getPhysicsSystem()->getWorld();
    const btVector3 centre = door->getRigidBody()->getCenterOfMassPosition();
    // The grip is the door's centre of mass.
    const algebra::Vector3d grip(centre.x(), centre.y(), centre.z());

    // Constraints already in the world, counted so the test looks only at the one the grab adds.
    const std::size_t others = grabConstraints(world).size();

    systems.manipulation->grab(c.grabber, door->getId(), grip);
    const std::vector<btPoint2PointConstraint*> held = grabConstraints(world);
    // The grab's constraint is read as the last one the world lists.
    ASSERT_EQ(others + 1, held.size());
    // The grab's softness holds on every axis.
    EXPECT_EQ(BT_P2P_FLAGS_ERP | BT_P2P_FLAGS_CFM, held.back()->getFlags());
    EXPECT_FLOAT_EQ(0.2f, held.back()->getParam(BT_CONSTRAINT_STOP_ERP, -1));
    EXPECT_FLOAT_EQ(1.0f, held.back()->getParam(BT_CONSTRAINT_STOP_CFM, -1));

    if (c.leaves)
    {
        // The RemovePlayer arrives as a master packet, and handle(0) has the client act on it.
        client->onMasterPacket(session_harness::tcp(boost::make_shared<tolvek_network::RemovePlayer>(1)));
        client->handle(0);
    }
    else
        systems.death->kill(c.grabber, false);
    // Only a survivor is marked dead by the state handler, so the monster's leaving has no death
    // check.
    if (tolvek::isSurvivorType(c.grabber))
    {
        EXPECT_TRUE(systems.state.stateHandler->isCharacterDead(c.grabber));
    }
    EXPECT_FALSE(systems.manipulation->isGrabbing(c.grabber));
    // Back to the count before the grab, so the grab's constraint is out of the world.
    EXPECT_EQ(others, grabConstraints(world).size());

    // The host's survivor pulls the door half a metre along its face's normal.
    systems.manipulation->grab(tolvek::SURVIVOR_0, door->getId(), grip);
    // The door's local +Z turned into world space.
    const algebra::Vector3d normal = door->getOrientation() * algebra::Vector3d(0, 0, 1);
    systems.manipulation->setHoldPoint(tolvek::SURVIVOR_0, grip + 0.5f * normal);
    // 120 steps of 1/60 s are two simulated seconds; a centre moved more than 0.1 shows the new
    // grab can pull the door.
    for (int step = 0; step < 120; ++step)
        world.stepSimulation(1.0f / 60, 0);
    EXPECT_GT(door->getRigidBody()->getCenterOfMassPosition().distance(centre), 0.1f);

    stageHandler->requestStageUnload();
    tick();
}

INSTANTIATE_TEST_SUITE_P(DeathOrLeaving, LetGoTest,
                         ::testing::Values(LetGoCase{"Death", tolvek::SURVIVOR_1, false},
                                           LetGoCase{"Leaving", tolvek::SURVIVOR_1, true},
                                           LetGoCase{"MonsterLeaving", tolvek::BLIND, true}),
                         [](const ::testing::TestParamInfo<LetGoCase>& info) { return std::string(info.param.name); });

// A player without a character watches every stage anew: the first view
// comes by itself after each load, also after a stage it watched.
TEST_F(GameSystemsWiringTest, EveryStageStartsItsOwnWatch)
{
    int views = 0;
    const tolvek::GameSystems systems = watchWithoutACharacter(views);
    // Two stages in a row, so the second shows that a stage already watched does not keep the next
    // one from starting its own watch.
    for (int stage = 1; stage <= 2; ++stage)
    {
        stageHandler->requestStageLoad("Factory");
        tick();
        ASSERT_TRUE(stageHandler->getStage());
        EXPECT_TRUE(systems.spectator->isActive());
        // Passing just beyond STAGE_START_DELAY must bring exactly one more view per stage.
        systems.spectator->update(tolvek::SpectatorCameraSystem::STAGE_START_DELAY + 0.5f);
        EXPECT_EQ(stage, views) << "stage " << stage;
        stageHandler->requestStageUnload();
        tick();
        // The unload ends the watch.
        EXPECT_FALSE(systems.spectator->isActive());
    }
}

// A late joiner picks its character with a click, the key that also moves
// the watch on: the click belongs to the window and moves nothing.
TEST_F(GameSystemsWiringTest, AClickOnAnOpenWindowMovesNoWatch)
{
    int views = 0;
    const tolvek::GameSystems systems = watchWithoutACharacter(views);
    stageHandler->requestStageLoad("Factory");
    tick();
    systems.spectator->update(tolvek::SpectatorCameraSystem::STAGE_START_DELAY + 0.5f);
    ASSERT_EQ(1, views);
    // The key set for spectateNext is pressed as a mouse button, with MOUSE_BASE_CODE.
    const int click = settings->controls->spectateNext;
    // With the cursor shown the click belongs to the window, so views stays at 1; hidden, the same
    // click moves the watch on and views becomes 2.
    gui::MouseCursor::getInstance()->show();
    systems.spectator->buttonPressed(click, input::MOUSE_BASE_CODE, 0);
    EXPECT_EQ(1, views);
    gui::MouseCursor::getInstance()->hide();
    systems.spectator->buttonPressed(click, input::MOUSE_BASE_CODE, 0);
    EXPECT_EQ(2, views);
    stageHandler->requestStageUnload();
    tick();
}

// The widgets of that name the screen shows.
int shownWidgets(MyGUI::EnumeratorWidgetPtr widgets, const std::string& name)
{
    // Counts recursively through the whole widget tree; getInheritedVisible is false when any
    // parent is hidden, so widgets inside hidden windows are not counted.
    int shown = 0;
    while (widgets.next())
    {
        MyGUI::Widget* widget = widgets.current();
        if (widget->getName() == name && widget->getInheritedVisible())
            ++shown;
        shown += shownWidgets(widget->getEnumerator(), name);
    }
    return shown;
}

int shownInventories()
{
    // Each inventory window has one widget named Item1, so counting those counts shown inventory
    // windows.
    return shownWidgets(MyGUI::Gui::getInstance().getEnumerator(), "Item1");
}

// In the life mode a dead survivor comes back: its body keeps its items, and
// the one inventory window on screen is the new survivor's.
TEST_F(WiredSurvivorTest, ARespawnedSurvivorShowsOnlyItsOwnInventory)
{
    tolvek::ItemDatabase::getInstance()->load();
    // The life mode with 3 lives lets the killed survivor come back.
    tolvek::GameSettings::getInstance()->gameMode = tolvek::LIFE_MODE;
    tolvek::GameSettings::getInstance()->lives = 3;
    const tolvek::GameSystems systems = loadFactory();
    const boost::shared_ptr<tolvek::Human> first = systems.state.characterHandler->getHuman(tolvek::SURVIVOR_0);
    ASSERT_TRUE(first);
    first->getInventory()->addItem(boost::make_shared<tolvek::Item>(5), false);
    EXPECT_EQ(1, shownInventories());

    systems.death->kill(tolvek::SURVIVOR_0, false);
    // Handling the life mode just beyond RESPAWN_DELAY brings the respawn without waiting in real
    // time.
    systems.gameModes->getLifeMode()->handle(tolvek::LifeMode::RESPAWN_DELAY + 1);
    const boost::shared_ptr<tolvek::HumanController> local = systems.state.stateHandler->getLocalCharacter();
    ASSERT_TRUE(local);
    // A different Human means a new survivor was made, not the old one revived.
    ASSERT_NE(first, local->getHuman()) << "no respawn";
    EXPECT_TRUE(first->getInventory()->hasItem(5));
    EXPECT_EQ(1, shownInventories());
    const auto slotPicture = [] {
        return MyGUI::Gui::getInstance().findWidgetT("Item1", false)->castType<MyGUI::ImageBox>()->_getTextureName();
    };
    // The new survivor's first slot is empty although the old body still holds item 5.
    EXPECT_EQ("", slotPicture());
    local->getHuman()->getInventory()->addItem(boost::make_shared<tolvek::Item>(12), false);
    EXPECT_EQ("icon_key3.png", slotPicture());

    stageHandler->requestStageUnload();
    tick();
    // The unload removes every inventory window, the old one and the new.
    EXPECT_EQ(0, shownInventories());
}

// A player joins the running life-mode game and is granted the type of a
// survivor whose player left; the leaver's body lies on the stage. The
// joiner's copy makes the survivor once.
TEST_F(GameSystemsWiringTest, AJoinerGetsTheTypeALeaverLeftBehind)
{
    tolvek::GameSettings::getInstance()->gameMode = tolvek::LIFE_MODE;
    session_harness::join(*client, 2, 50001);
    // Row 2 is this copy's player, first without a character.
    players->players[2]->character = tolvek::RANDOM_CHARACTER;
    const tolvek::GameSystems systems = tolvek::createGameSystems(parts);
    stageHandler->requestStageLoad("Factory");
    tick();
    ASSERT_TRUE(stageHandler->getStage());
    systems.state.stateHandler->addHumanController(systems.state.loader->createRemoteHuman(tolvek::SURVIVOR_1, false),
                                                   false);
    systems.death->kill(tolvek::SURVIVOR_1, true);
    // Survivor 1 is now a body on the running stage whose type a joiner can take.
    ASSERT_TRUE(systems.state.stateHandler->isCharacterDead(tolvek::SURVIVOR_1));

    // The joiner is granted the dead survivor's type and creates it at spawn point 1.
    players->players[2]->character = tolvek::SURVIVOR_1;
    tolvek::GameStateSelection selection(systems.state.stateHandler, systems.state.loader);
    selection.createLocalSurvivor(tolvek::SURVIVOR_1, 1);
    const boost::shared_ptr<tolvek::HumanController> local = systems.state.stateHandler->getLocalCharacter();
    ASSERT_TRUE(local) << "no survivor made";
    EXPECT_FALSE(local->getHuman()->isDead());
    EXPECT_EQ(tolvek::SURVIVOR_1, local->getHuman()->getType());
    // A second call with the same type leaves the same local character in place: the survivor is
    // made once.
    selection.createLocalSurvivor(tolvek::SURVIVOR_1, 1);
    EXPECT_EQ(local, systems.state.stateHandler->getLocalCharacter());

    stageHandler->requestStageUnload();
    tick();
}

// The host leaves and the session moves to this copy, which plays no
// character. Where no survivor lives any more and nobody can bring one back,
// the new host ends the game, the monster having won; a living survivor, or
// in the life mode a player whose survivor may still come back, keeps it going.
struct HandOverCase
{
    const char* name;
    tolvek::GameModeKind mode;
    tolvek::CharacterType hostPlays;
    // Row 2 plays survivor 3: none, alive, or dead.
    enum { NOBODY, ALIVE, DEAD } other;
    bool ends;
};

std::ostream& operator<<(std::ostream& out, const HandOverCase& c)
{
    return out << c.name;
}

class HandOverTest : public GameSystemsWiringTest, public ::testing::WithParamInterface<HandOverCase>
{
};

TEST_P(HandOverTest, TheNewHostEndsAGameNobodyCanPlayOnIn)
{
    const HandOverCase& c = GetParam();
    tolvek::GameSettings::getInstance()->gameMode = c.mode;
    tolvek::GameSettings::getInstance()->lives = 3;
    // This copy joins as a client; row 0 is the host that will leave.
    session_harness::join(*client, 1, 41001);
    players->players[0]->character = c.hostPlays;
    // Row 1, this copy, plays no character.
    players->players[1]->character = tolvek::RANDOM_CHARACTER;
    if (c.other != HandOverCase::NOBODY)
        players->players[2]->character = tolvek::SURVIVOR_3;
    players->monsterType = tolvek::BLIND;
    const tolvek::GameSystems systems = tolvek::createGameSystems(parts);
    stageHandler->requestStageLoad("Factory");
    tick();
    ASSERT_TRUE(stageHandler->getStage());
    // Every survivor row gets a remote human, including the host's survivor 0 in the life cases.
    for (const boost::shared_ptr<tolvek::PlayerInfo>& row : players->players)
        if (tolvek::isSurvivorType(row->character))
            systems.state.stateHandler->addHumanController(
                systems.state.loader->createRemoteHuman(row->character, false), false);
    if (c.other == HandOverCase::DEAD)
        systems.death->kill(tolvek::SURVIVOR_3, false);
    ASSERT_FALSE(systems.endGame->hasEnded()) << "a client leaves the end to its host";

    auto handOver = boost::make_shared<tolvek_network::HostInfo>();
    // idToRemove 0 takes the old host's row out of the session as this copy becomes host.
    handOver->idToRemove = 0;
    client->onMasterPacket(session_harness::tcp(handOver));
    client->handle(0);
    ASSERT_TRUE(client->isHost());
    // For example LifeLastSurvivorLeft: survivor 0 was the only survivor and its player left, so
    // nobody can play on and the game ends; in LifeOneMayComeBack survivor 3 is dead but may come
    // back, so it goes on.
    EXPECT_EQ(c.ends, systems.endGame->hasEnded());

    stageHandler->requestStageUnload();
    tick();
}

// Each row is one hand-over: the game mode, what the leaving host played, and what row 2 is doing.
INSTANTIATE_TEST_SUITE_P(
    Games, HandOverTest,
    ::testing::Values(
        HandOverCase{"NormalMonsterLeftNoSurvivor", tolvek::NORMAL_MODE, tolvek::BLIND, HandOverCase::NOBODY, true},
        HandOverCase{"NormalMonsterLeftOneLives", tolvek::NORMAL_MODE, tolvek::BLIND, HandOverCase::ALIVE, false},
        HandOverCase{"LifeLastSurvivorLeft", tolvek::LIFE_MODE, tolvek::SURVIVOR_0, HandOverCase::NOBODY, true},
        HandOverCase{"LifeOneMayComeBack", tolvek::LIFE_MODE, tolvek::SURVIVOR_0, HandOverCase::DEAD, false},
        HandOverCase{"LifeMonsterLeftOneLives", tolvek::LIFE_MODE, tolvek::BLIND, HandOverCase::ALIVE, false}),
    [](const ::testing::TestParamInfo<HandOverCase>& info) { return std::string(info.param.name); });

// Voice in a game follows the characters in play: a living survivor talks
// and is heard, centred or where it stands in the 3D mode; the dead and the
// Spectrum's ghost are not.
TEST_F(GameSystemsWiringTest, VoiceInAGameFollowsTheCharactersInPlay)
{
    // The voice chat's own sound system must exist before createVoiceChat.
    engine->createSoundSystem(tolvek::VoiceChatStream::SOUND_SYSTEM);
    // The lobby's facts, as the start-up gives them.
    parts.facts = boost::make_shared<tolvek_network::LobbyFacts>(
        players, tolvek::GameSettings::getInstance(), boost::make_shared<tolvek::StageFacts>(stageHandler));
    // Peers 1 and 2 at ports 50001 and 50002; heard() sends from port 50000 plus the player, so
    // each chunk comes from its own row's address.
    session_harness::host(*client, {{1, 50001}, {2, 50002}});
    const tolvek::CharacterType rows[] = {tolvek::SURVIVOR_0, tolvek::SURVIVOR_1, tolvek::SPECTRUM};
    for (int row = 0; row < 3; ++row)
    {
        players->players[row]->name = "player" + std::to_string(row);
        players->players[row]->character = rows[row];
    }
    // Row 2 plays the Spectrum, the monster of this game.
    players->monsterType = tolvek::SPECTRUM;
    const tolvek::GameSystems systems = tolvek::createGameSystems(parts);
    const boost::shared_ptr<tolvek::VoiceChatHandler> voice = tolvek::createVoiceChat(parts, systems);
    stageHandler->requestStageLoad("Factory");
    tick();
    ASSERT_TRUE(stageHandler->getStage());
    systems.state.stateHandler->addHumanController(systems.state.loader->createRemoteHuman(tolvek::SURVIVOR_1, false),
                                                   false);
    const auto spectrum = boost::dynamic_pointer_cast<tolvek::Spectrum>(systems.state.characterHandler->getMonster());
    ASSERT_TRUE(spectrum);
    // The Spectrum starts in its physical form, so it is heard from the start.
    spectrum->getGhost().enterPhysicalForm();

    // A tenth of a second of a player's voice reaches this host; true when played.
    const auto heard = [&](int player) {
        // A chunk counts as heard when the handler refused none and a stream for that player
        // exists afterwards.
        const int refused = voice->getRefusedChunks();
        const auto chunk = boost::make_shared<tolvek::VoiceChatChunk>();
        chunk->playerId = player;
        chunk->chunk = voice_doubles::encodedTone();
        client->onPeerPacket(session_harness::udp(chunk, session_harness::address(50000 + player)));
        client->handle(0);
        return voice->getRefusedChunks() == refused && voice->getStream(player);
    };
    // Feeds a 440 tone through this host's own voice path; true when a chunk for row 0 was kept
    // for sending.
    const auto ownVoiceKept = [&] {
        voice->handle(0);
        voice->processSamples(voice_doubles::tone(440));
        return !voice->getPendingChunk(0).chunk->data.empty();
    };

    EXPECT_TRUE(ownVoiceKept());
    ASSERT_TRUE(heard(1));
    // In the default mode a stream is relative to the listener, so it plays centred.
    EXPECT_TRUE(voice->getStream(1)->isRelativeToListener());
    EXPECT_TRUE(heard(2)) << "the Spectrum in its physical form";

    // In the attenuated mode the stream takes the survivor's place in the world; x and z are
    // compared with its actor's.
    tolvek::GameSettings::getInstance()->voiceChatMode = tolvek::ATTENUATED_VOICE_CHAT;
    ASSERT_TRUE(heard(1));
    EXPECT_FALSE(voice->getStream(1)->isRelativeToListener());
    const algebra::Vector3d at = systems.state.characterHandler->getHuman(tolvek::SURVIVOR_1)->getActor()->getPosition();
    EXPECT_FLOAT_EQ(at.getX(), voice->getStream(1)->getPosition().x);
    EXPECT_FLOAT_EQ(at.getZ(), voice->getStream(1)->getPosition().z);

    spectrum->getGhost().enterGhostForm();
    EXPECT_FALSE(heard(2)) << "the Spectrum's ghost";
    spectrum->getGhost().enterPhysicalForm();
    EXPECT_TRUE(heard(2));

    systems.death->kill(tolvek::SURVIVOR_1, false);
    EXPECT_FALSE(heard(1)) << "a dead survivor";
    systems.death->kill(tolvek::SURVIVOR_0, false);
    // This host's own voice is no longer kept once its own survivor is dead.
    EXPECT_FALSE(ownVoiceKept()) << "this host's dead survivor";

    stageHandler->requestStageUnload();
    tick();
    // The voice handler is released only after the stage has unloaded.
    voice->release();
}

// Each form change reaches the slot while the connections are held.
TEST_F(GameSystemsWiringTest, TheSpectrumsFormChangesAreToldWhileConnected)
{
    session_harness::host(*client, {});
    players->players[0]->character = tolvek::SURVIVOR_0;
    players->monsterType = tolvek::SPECTRUM;
    const tolvek::GameSystems systems = tolvek::createGameSystems(parts);
    stageHandler->requestStageLoad("Factory");
    tick();
    const auto spectrum =
        boost::dynamic_pointer_cast<tolvek::Spectrum>(systems.state.characterHandler->getMonster());
    ASSERT_TRUE(spectrum);
    tolvek::Ghost& ghost = spectrum->getGhost();
    tolvek::KindViews views;
    std::vector<bool> told;
    {
        // The connections live only inside this block, so the form change after it must not be
        // told.
        const tolvek::MonsterKindViews::FormConnections connections =
            views.connectForms(*spectrum, [&told](bool isGhost) { told.push_back(isGhost); });
        ghost.enterPhysicalForm();
        told.clear(); // connecting tells the present form
        ghost.enterGhostForm();
        EXPECT_TRUE(views.isGhost(*spectrum));
        ghost.enterPhysicalForm();
        EXPECT_FALSE(views.isGhost(*spectrum));
    }
    ghost.enterGhostForm();
    // Only the two changes made inside the block after the clear: ghost, then physical.
    EXPECT_EQ((std::vector<bool>{true, false}), told);
}

// The host plays the first survivor; the Statue is the computer's until
// someone takes it over.
class StatueWiringTest : public GameSystemsWiringTest
{
protected:
    // systems is an out parameter because the Statue's systems must outlive the call; the cast
    // gives null when the monster is not a Statue.
    boost::shared_ptr<tolvek::Statue> loadFactory(tolvek::GameSystems& systems)
    {
        players->players[0]->character = tolvek::SURVIVOR_0;
        players->monsterType = tolvek::STATUE;
        systems = tolvek::createGameSystems(parts);
        stageHandler->requestStageLoad("Factory");
        tick();
        return boost::dynamic_pointer_cast<tolvek::Statue>(systems.state.characterHandler->getMonster());
    }

    static float pace(const tolvek::Statue& statue)
    {
        // The speed multiplier of the Statue's move action.
        return statue.getActions()->move->getSpeedMultiplier();
    }
};

TEST_F(StatueWiringTest, AStatueTakenOverWhileDestroyingGoesOnDestroyingUntilItsTimeRunsOut)
{
    session_harness::host(*client, {});
    tolvek::GameSystems systems;
    const boost::shared_ptr<tolvek::Statue> statue = loadFactory(systems);
    ASSERT_TRUE(statue);
    const boost::shared_ptr<entities::Entity> entity = statue->getEntity();
    // The destroyer speed comes from the Statue's own component, so no number is fixed by the
    // test.
    const float destroyerPace = entity->getComponent<tolvek::StatueSpeedComponent>()->getSpeeds().destroyer;
    statue->setMode(tolvek::DESTROYER);
    // An update of zero time applies the mode's pace without letting any time pass.
    entity->update(0);
    ASSERT_FLOAT_EQ(destroyerPace, pace(*statue));

    // The host takes the Statue over while it is destroying.
    tolvek::GameStateSelection(systems.state.stateHandler, systems.state.loader).takeOverMonster();
    const auto player =
        boost::dynamic_pointer_cast<tolvek::LocalPlayerStatueController>(systems.state.loader->getMonsterController());
    ASSERT_TRUE(player);
    const float frame = 1.0f / 60;
    entity->update(frame);
    EXPECT_EQ(tolvek::DESTROYER, statue->getMode());
    EXPECT_FLOAT_EQ(destroyerPace, pace(*statue));
    EXPECT_TRUE(player->getDestroyer()->isActive());

    // 60 * 60 frames of 1/60 s are one simulated minute; the destroyer time must have run out
    // within it.
    for (int i = 0; i < 60 * 60; ++i)
        entity->update(frame);
    EXPECT_EQ(tolvek::TRAPPER, statue->getMode());
    // Back in the trapper mode the pace returns to the base speed.
    EXPECT_FLOAT_EQ(tolvek::StatueSpeedComponent::BASE_SPEED, pace(*statue));

    // The unload ends the player's Statue and stops its music.
    stageHandler->requestStageUnload();
    tick();
}

TEST_F(StatueWiringTest, EachSurvivorWearsClonesDownOnceHoweverOftenTheMonsterChangesHands)
{
    session_harness::host(*client, {});
    tolvek::GameSystems systems;
    ASSERT_TRUE(loadFactory(systems));
    const boost::shared_ptr<tolvek::Human> survivor = systems.state.characterHandler->getHuman(tolvek::SURVIVOR_0);
    ASSERT_TRUE(survivor);
    // A monster player joins, then leaves again.
    systems.state.stateHandler->setMonsterController(systems.state.loader->switchMonsterToRemote());
    systems.state.stateHandler->setMonsterController(systems.state.loader->switchMonsterToAi());
    const utils::PointerList<tolvek::Human>& witnesses = systems.statueClones->getSurvivors();
    EXPECT_EQ(1, std::count(witnesses.begin(), witnesses.end(), survivor));
    EXPECT_EQ(1u, witnesses.size());
}

// The world object of a clone's figure.
boost::shared_ptr<old_entities::Object> figureOf(const tolvek::StatueClonesSystem& clones, int id)
{
    // Follows the clone's CloneObjectComponent to its figure, taken as an ObjectCloneFigure, and
    // returns that figure's world object.
    const boost::shared_ptr<entities::Entity> clone = clones.getClone(id);
    const auto figure = boost::dynamic_pointer_cast<tolvek::ObjectCloneFigure>(
        clone->getComponent<tolvek::CloneObjectComponent>()->getFigure());
    return figure->getObject();
}

// The host's clones 0 and 1 are on this client when the host goes.
TEST_F(StatueWiringTest, ANewHostNumbersItsClonesAfterThoseItHeldAndClearsThemAll)
{
    const int hostPort = 41001;
    // This copy joins as row 1, with the host on port 41001, from which the clone packets below
    // come.
    session_harness::join(*client, 1, hostPort);
    players->players[0]->character = tolvek::SURVIVOR_0;
    players->players[1]->character = tolvek::SURVIVOR_1;
    players->monsterType = tolvek::STATUE;
    parts.facts = boost::make_shared<tolvek_network::LobbyFacts>(
        players, tolvek::GameSettings::getInstance(), boost::make_shared<tolvek::StageFacts>(stageHandler));
    const tolvek::GameSystems systems = tolvek::createGameSystems(parts);
    stageHandler->requestStageLoad("Factory");
    tick();
    ASSERT_TRUE(stageHandler->getStage());
    const boost::shared_ptr<tolvek::StatueClonesSystem> clones = systems.statueClones;
    for (int id : {0, 1})
    {
        auto spawned = boost::make_shared<tolvek::SpawnStatueClone>();
        spawned->cloneId = id;
        spawned->position = algebra::Vector3d(float(id), 0, 0);
        // Spawn packets for clones 0 and 1 come from the host's address; the single handle below
        // processes both.
        client->onPeerPacket(session_harness::udp(spawned, session_harness::address(hostPort)));
    }
    client->handle(0);
    ASSERT_EQ((std::list<int>{0, 1}), clones->getCloneIds());
    // The figures are kept so their destruction can be checked after clear.
    std::vector<boost::shared_ptr<old_entities::Object>> figures = {figureOf(*clones, 0), figureOf(*clones, 1)};

    // A HostInfo with default fields is enough to make this copy the host.
    client->onMasterPacket(session_harness::tcp(boost::make_shared<tolvek_network::HostInfo>()));
    ASSERT_TRUE(client->isHost());
    // As host it numbers its first own clone 2, after the two it received.
    clones->spawnClone(algebra::Vector3d(2, 0, 0), algebra::Quaternion(), 0);
    ASSERT_EQ((std::list<int>{0, 1, 2}), clones->getCloneIds());
    figures.push_back(figureOf(*clones, 2));

    // clear destroys the figures of the received clones as well as of its own.
    clones->clear();
    EXPECT_TRUE(clones->getCloneIds().empty());
    for (const auto& figure : figures)
        EXPECT_TRUE(figure->isDestroyed());
}

// The game data with one file left out, as links to the real files.
class MissingStartSound : public GameSystemsWiringTest, public ::testing::WithParamInterface<const char*>
{
protected:
    // Rebuilds the data folder's tree under a unique temporary path, linking every file except the
    // one named by the parameter; recursive iteration visits a folder before its contents, so each
    // folder exists before its links are made.
    std::string dataFolder() override
    {
        namespace fs = boost::filesystem;
        copy = fs::temp_directory_path() / fs::unique_path("ombrix-data-%%%%-%%%%");
        const fs::path from = harness::gameDataFolder();
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from))
        {
            const fs::path target = copy / fs::relative(entry.path(), from);
            if (fs::is_directory(entry.path()))
                fs::create_directories(target);
            else if (entry.path().filename() != GetParam())
                fs::create_symlink(entry.path(), target);
        }
        return copy.string();
    }

    // The base teardown shuts the engine down before the linked copy is removed.
    void TearDown() override
    {
        GameSystemsWiringTest::TearDown();
        boost::filesystem::remove_all(copy);
    }

    boost::filesystem::path copy;
};

TEST_P(MissingStartSound, EndsTheStartWithItsName)
{
    // createGameSystems must throw a runtime_error whose text names the missing file; returning
    // normally fails the test.
    try
    {
        tolvek::createGameSystems(parts);
        FAIL() << "no error";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_NE(std::string::npos, std::string(error.what()).find(GetParam())) << error.what();
    }
}

// The name generator drops the extension and the underscores, so "blind_hearing.ogg" becomes
// "blindhearing", a valid test name.
INSTANTIATE_TEST_SUITE_P(Sounds, MissingStartSound,
                         ::testing::Values("blind_hearing.ogg", "blind_music.ogg", "berserk_teleport.ogg"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             const std::string name = info.param;
                             std::string result;
                             for (char c : name.substr(0, name.find('.')))
                                 if (c != '_')
                                     result += c;
                             return result;
                         });

} // namespace

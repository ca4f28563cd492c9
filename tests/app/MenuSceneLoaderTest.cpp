// The menu background on the started engine with the game's data: what load
// and unload leave in the renderer's scene, where the camera looks, when the
// music starts, how the flicker colours the light, and a picture of it.

#include <algorithm>
#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <Ogre.h>

#include "app/tolvek/MenuSceneLoader.h"
#include "engine/media/audio/Sound.h"
#include "engine/media/deferred_shading/DeferredShadingSystem.h"
#include "engine/media/game_shading/TolvekMaterialGeneratorImpl.h"
#include "engine/media/game_shading/TolvekPassProperties.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/world/core/Core.h"
#include "engine/world/core/CoreState.h"
#include "engine/world/generic_game/Conversions.h"
#include "engine/world/scenes/Scene.h"
#include "game/rules/StageHandler.h"
#include "game/session/SessionHarness.h"
#include "game/session/TolvekClient.h"
#include "harness/GameDataEngine.h"
#include "harness/RenderHarness.h"

namespace
{

// The same name serves as the menu's core state and its event system; the loader's handler runs
// only while this state is current, so frames spent in ELSEWHERE advance neither the music wait
// nor the flicker, as the music test checks.
const char* const MENU = "Menu";
const char* const ELSEWHERE = "Pregame";
const char* const MUSIC = "AmbientMusic";
// Frames of 0.04 s: the loader's 30 Hz handler runs once in each.
const float FRAME = 0.04f;

// Counts the node itself plus every descendant, depth first: a leaf gives 1, and a root with two
// childless children gives 3. The cast relies on every child under the root being a scene node.
std::size_t countNodes(const Ogre::SceneNode& node)
{
    std::size_t count = 1;
    for (const Ogre::Node* child : node.getChildren())
        count += countNodes(*static_cast<const Ogre::SceneNode*>(child));
    return count;
}

// Starts the engine on the game's data, sets up two states that share the music sound system, and
// builds the menu scene while MENU is current, so the background is already loaded when each test
// begins.
class MenuSceneLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The event and sound systems created next are registered by name on an engine that has
        // already started with the game data.
        harness::startWithGameData(*engine, setup);
        engine->createEventSystem(MENU);
        engine->createSoundSystem(MUSIC);
        const auto menu = boost::make_shared<core::CoreState>(MENU, true, true);
        menu->addEventSystem(MENU);
        menu->addSoundSystem(MUSIC);
        engine->addCoreState(menu);
        // A state without the menu event system, used to check what happens while the menu is not
        // current.
        const auto elsewhere = boost::make_shared<core::CoreState>(ELSEWHERE, true, true);
        elsewhere->addSoundSystem(MUSIC);
        engine->addCoreState(elsewhere);
        engine->setCurrentState(MENU);
        graphics::GraphicsSystem& graphics = *engine->getGraphicsSystem();
        // The deferred shading system adds its own entities, the shapes of the deferred lights, to
        // the scene; the rounds test takes them as a baseline.
        deferred.reset(new deferred_shading::DeferredShadingSystem(
            graphics.getCamera()->getViewport(),
            boost::make_shared<tolvek_deferred_shading::TolvekMaterialGeneratorImpl>(),
            boost::make_shared<tolvek_deferred_shading::TolvekPassPropertiesFactory>()));
        graphics.getCamera()->setNearClipDistance(0.01f);
        graphics.getCamera()->setFarClipDistance(25);
        // The loader is also kept on its own so TearDown can release it separately from the rest
        // of the scene data.
        menuScene = tolvek::createMenuScene(engine);
        loader = menuScene.loader;
    }

    // As at the program's end: the core lets go of the loader last.
    void TearDown() override
    {
        loader.reset();
        // Assigning an empty MenuScene drops the fixture's hold on the scene data, including its
        // copy of the loader pointer.
        menuScene = tolvek::MenuScene();
        deferred.reset();
        engine->shutdown();
    }

    // Each call sends the engine count frame events of FRAME seconds, with both time fields set,
    // so 12 frames add up to 0.48 s.
    void frames(int count)
    {
        Ogre::FrameEvent frame;
        frame.timeSinceLastFrame = frame.timeSinceLastEvent = FRAME;
        for (int i = 0; i < count; ++i)
            engine->frameStarted(frame);
    }

    Ogre::SceneManager& scene() const { return *engine->getSceneManager(); }
    std::size_t count(const std::string& type) const { return scene().getMovableObjects(type).size(); }
    // The null check comes first, so a scene that names no music reads as silent instead of
    // dereferencing nothing.
    bool musicPlaying() const { return menuScene.data->music && menuScene.data->music->isPlaying(); }

    // Scripted rolls: each one is taken in turn, then rolls that start nothing.
    void scriptFlicker(std::vector<int> rolls, float extra)
    {
        // The rolls are stored reversed so that pop_back hands them out in the given order: {1, 4}
        // is stored as {4, 1}, and the first draw returns 1. The shared_ptr lets every copy of the
        // lambda share one queue.
        auto left = std::make_shared<std::vector<int>>(rolls.rbegin(), rolls.rend());
        loader->getFlicker().setRandom([extra](float, float) { return extra; },
                                       [left](int, int) {
                                           // Once the script runs out, 10 is returned; the flicker
                                           // tests show that a roll of 10 starts no fade whether
                                           // the light is lit or dark.
                                           if (left->empty())
                                               return 10;
                                           const int roll = left->back();
                                           left->pop_back();
                                           return roll;
                                       });
    }

    harness::SetupFolder setup;
    const boost::shared_ptr<core::Core> engine = core::Core::getInstance();
    std::unique_ptr<deferred_shading::DeferredShadingSystem> deferred;
    tolvek::MenuScene menuScene;
    boost::shared_ptr<tolvek::MenuSceneLoader> loader;
};

// Both colours are checked at level 1, because nothing has faded yet at start-up.
TEST_F(MenuSceneLoaderTest, StartUpShowsTheBackgroundWithOneLightAndOneDust)
{
    EXPECT_TRUE(loader->isLoaded());
    ASSERT_TRUE(loader->getLight());
    EXPECT_EQ(1u, count(Ogre::LightFactory::FACTORY_TYPE_NAME));
    EXPECT_EQ(1u, count(Ogre::ParticleSystemFactory::FACTORY_TYPE_NAME));
    ASSERT_TRUE(scene().hasParticleSystem(tolvek::MenuSceneLoader::DUST));
    EXPECT_FALSE(scene().getParticleSystem(tolvek::MenuSceneLoader::DUST)->getCastShadows());
    EXPECT_EQ(Ogre::Light::LT_SPOTLIGHT, loader->getLight()->getType());
    EXPECT_EQ(tolvek::MenuSceneLoader::lightColour(1), loader->getLight()->getDiffuseColour());
    EXPECT_EQ(tolvek::MenuSceneLoader::lightColour(1), loader->getLight()->getSpecularColour());
    EXPECT_GT(count(Ogre::EntityFactory::FACTORY_TYPE_NAME), 0u);
}

TEST_F(MenuSceneLoaderTest, TheCameraAndTheDustStandAtSpawnPointZeroLookingAlongItsZ)
{
    // The camera is compared by its derived, world-space position and direction, but the dust node
    // by its local position and orientation.
    const boost::shared_ptr<scenes::SpawnPoint> spawn = loader->getScene()->getSpawnPoint(0);
    ASSERT_TRUE(spawn);
    const Ogre::Vector3 position = generic_game::toOgreVector3(spawn->getPosition());
    const Ogre::Quaternion orientation = generic_game::toOgreQuaternion(spawn->getOrientation());
    const Ogre::Camera& camera = *engine->getGraphicsSystem()->getCamera();
    EXPECT_TRUE(camera.getDerivedPosition().positionEquals(position, 1e-4f));
    EXPECT_TRUE(camera.getDerivedDirection().positionEquals(orientation * Ogre::Vector3::UNIT_Z, 1e-4f));
    const Ogre::SceneNode* dustNode = scene().getParticleSystem(tolvek::MenuSceneLoader::DUST)->getParentSceneNode();
    ASSERT_TRUE(dustNode);
    EXPECT_TRUE(dustNode->getPosition().positionEquals(position, 1e-4f));
    EXPECT_TRUE(dustNode->getOrientation().equals(orientation, Ogre::Degree(0.01f)));
}

// Rounds of load and unload in these orders, each row repeated.
struct Round
{
    const char* name;
    std::vector<bool> loads; // true: load, false: unload
};

void PrintTo(const Round& round, std::ostream* out)
{
    *out << round.name;
}

// Joins the fixture with a Round parameter so that each order of loads and unloads runs on a
// freshly started engine.
class MenuSceneRoundsTest : public MenuSceneLoaderTest, public ::testing::WithParamInterface<Round>
{
};

TEST_P(MenuSceneRoundsTest, RoundsLeaveOneLightAndOneDustWhileShownAndNoneWhileTakenDown)
{
    // The baselines are taken with the background loaded, as SetUp leaves it.
    const std::size_t nodes = countNodes(*scene().getRootSceneNode());
    // The renderer's own entities (the deferred lights' shapes) stay.
    const std::size_t entities = count(Ogre::EntityFactory::FACTORY_TYPE_NAME);
    // Each scene object is expected to add exactly one entity: if 12 entities exist with 5
    // objects, 7 should remain while the background is taken down.
    const std::size_t sceneObjects = menuScene.data->objects.size();
    ASSERT_GT(sceneObjects, 0u);
    // Repeating each order four times makes an object or node left behind by one round add up and
    // show in the later comparisons.
    for (int repeat = 0; repeat < 4; ++repeat)
    {
        for (bool load : GetParam().loads)
        {
            if (load)
                loader->load();
            else
                loader->unload();
            // Two frames let the loader's handler run after each change before the scene is
            // inspected.
            frames(2);
            const std::size_t shown = loader->isLoaded() ? 1 : 0;
            ASSERT_EQ(load, loader->isLoaded());
            ASSERT_EQ(shown, count(Ogre::LightFactory::FACTORY_TYPE_NAME));
            ASSERT_EQ(shown, count(Ogre::ParticleSystemFactory::FACTORY_TYPE_NAME));
            ASSERT_EQ(load, scene().hasParticleSystem(tolvek::MenuSceneLoader::DUST));
            ASSERT_EQ(load, loader->getLight() != nullptr);
            ASSERT_EQ(load ? entities : entities - sceneObjects, count(Ogre::EntityFactory::FACTORY_TYPE_NAME));
        }
        // Nodes are compared only when the round ends loaded, so for the EndsDown row this check
        // never runs.
        if (loader->isLoaded())
        {
            EXPECT_EQ(nodes, countNodes(*scene().getRootSceneNode())) << "round " << repeat;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, MenuSceneRoundsTest,
                         ::testing::Values(Round{"Twice", {true, true}}, Round{"DownAndUp", {false, true}},
                                           Round{"DownTwiceUpTwice", {false, false, true, true}},
                                           Round{"EndsDown", {false, true, false}}),
                         [](const ::testing::TestParamInfo<Round>& info) { return std::string(info.param.name); });

TEST_F(MenuSceneLoaderTest, MusicStartsHalfASecondAfterALoadAndCountsOnlyInTheMenu)
{
    ASSERT_TRUE(menuScene.data->music) << "menu_background.scene names no music that opens";
    // 0.48 s is just short of the half-second wait.
    frames(12); // 0.48 s
    EXPECT_FALSE(musicPlaying());

    engine->setCurrentState(ELSEWHERE);
    // Two seconds in the other state must not count toward the wait.
    frames(50);
    EXPECT_FALSE(musicPlaying());

    engine->setCurrentState(MENU);
    // 0.48 + 0.04 = 0.52 s spent in the menu passes the half second.
    frames(1); // 0.52 s in the menu
    EXPECT_TRUE(musicPlaying());

    // Each load silences it and starts the wait again.
    loader->unload();
    // Unload stops the music at once, without waiting for a frame.
    EXPECT_FALSE(musicPlaying());
    loader->load();
    frames(12);
    EXPECT_FALSE(musicPlaying());
    frames(1);
    EXPECT_TRUE(musicPlaying());
}

// The background is unloaded at 0.2 s, before the music's half second is reached, and the next two
// seconds must not start it.
TEST_F(MenuSceneLoaderTest, ABackgroundTakenDownBeforeItsMusicStartsStaysSilent)
{
    frames(5);
    loader->unload();
    frames(50);
    EXPECT_FALSE(musicPlaying());
}

TEST_F(MenuSceneLoaderTest, FadesColourTheLightByTheLevelAndNothingChangesWhileTakenDown)
{
    // Roll 1 starts a fade from lit and also from dark, so the two rolls fade the light out and
    // then back in; each fade lasts 0.05 + 0.1 s, and 40 frames (1.6 s) leave room for both.
    scriptFlicker({1, 1}, 0.1f);
    std::vector<float> levels;
    for (int frame = 0; frame < 40; ++frame)
    {
        frames(1);
        const float level = loader->getFlicker().getLevel();
        levels.push_back(level);
        ASSERT_GE(level, 0.0f) << "frame " << frame;
        ASSERT_LE(level, 1.0f) << "frame " << frame;
        // Both colours must follow the flicker's level exactly in every frame.
        ASSERT_EQ(tolvek::MenuSceneLoader::lightColour(level), loader->getLight()->getDiffuseColour());
        ASSERT_EQ(tolvek::MenuSceneLoader::lightColour(level), loader->getLight()->getSpecularColour());
    }
    // Out to dark and back to lit, passing levels in between.
    EXPECT_NE(levels.end(), std::find(levels.begin(), levels.end(), 0.0f));
    EXPECT_NE(levels.end(), std::find_if(levels.begin(), levels.end(), [](float l) { return l > 0 && l < 1; }));
    EXPECT_EQ(1.0f, levels.back());

    // Dark when taken down: the flicker waits, and the next load lights fully.
    scriptFlicker({1}, 0.1f);
    // Frames run until a fade has left the light dark.
    while (loader->getFlicker().isLightOn())
        frames(1);
    loader->unload();
    scriptFlicker({1}, 0.1f);
    // While the background is taken down the flicker is not updated, so the scripted roll stays
    // unused and the level stays at 0.
    frames(20);
    EXPECT_EQ(0.0f, loader->getFlicker().getLevel());
    EXPECT_FALSE(loader->getFlicker().isActive());
    loader->load();
    // A load shows the light at full colour even though the flicker's level is still 0.
    EXPECT_EQ(tolvek::MenuSceneLoader::lightColour(1), loader->getLight()->getDiffuseColour());
    // Its next fade starts from dark and lights it.
    frames(20);
    EXPECT_EQ(1.0f, loader->getFlicker().getLevel());
    EXPECT_EQ(tolvek::MenuSceneLoader::lightColour(1), loader->getLight()->getDiffuseColour());
}

TEST_F(MenuSceneLoaderTest, StagesTakeTheBackgroundDownAndBringItBackWithOneLightAndOneDust)
{
    const auto client =
        boost::make_shared<tolvek_network::TolvekClient>(boost::make_shared<game_network::UdpPunchThroughClient>());
    session_harness::host(*client, {});
    // The stage handler is given the menu scene's builder, its factory and the same loader, so
    // stage changes drive this background.
    const auto stages = boost::make_shared<tolvek::StageHandler>(engine, menuScene.sceneBuilder,
                                                                 menuScene.sceneFactory, loader, client);
    // Runs the handler for its full countdown so that each requested load or unload completes.
    const auto tick = [&] {
        for (int i = 0; i < tolvek::StageHandler::COUNTDOWN; ++i)
            stages->handle(FRAME);
    };
    for (int round = 0; round < 3; ++round)
    {
        stages->requestStageLoad("Factory");
        tick();
        ASSERT_TRUE(stages->getStage()) << "round " << round;
        EXPECT_FALSE(loader->isLoaded());
        EXPECT_FALSE(loader->getLight());
        EXPECT_FALSE(scene().hasParticleSystem(tolvek::MenuSceneLoader::DUST));

        stages->requestStageUnload();
        tick();
        ASSERT_FALSE(stages->getStage()) << "round " << round;
        EXPECT_EQ(tolvek::StageHandler::MENU_STATE, engine->getCurrentStateName());
        EXPECT_TRUE(loader->isLoaded());
        EXPECT_EQ(1u, count(Ogre::LightFactory::FACTORY_TYPE_NAME)) << "round " << round;
        EXPECT_EQ(1u, count(Ogre::ParticleSystemFactory::FACTORY_TYPE_NAME)) << "round " << round;
    }
}

TEST_F(MenuSceneLoaderTest, ThePictureShowsTheLitCellar)
{
    // No flicker: a random fade-out would leave the cellar dark in the picture.
    scriptFlicker({}, 0.1f);
    frames(5);
    ASSERT_EQ(1.0f, loader->getFlicker().getLevel());
    graphics::GraphicsSystem& graphics = *engine->getGraphicsSystem();
    graphics.renderOneFrame();
    const std::string file = (boost::filesystem::current_path() / "menu-background.png").string();
    harness::writeWindowToPng(graphics.getRenderWindow(), file);
    const Ogre::Image picture = harness::loadPng(file);
    const std::size_t pixels = picture.getWidth() * picture.getHeight();
    // More than a twentieth of the pixels must be brighter than 0.1: in a 1280 by 720 picture,
    // more than 46080 of its 921600 pixels.
    EXPECT_GT(harness::countLitPixels(picture, 0.1f), pixels / 20);
}

} // namespace

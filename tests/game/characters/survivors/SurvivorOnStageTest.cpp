// The local survivor on a shipped stage, made as its creation makes it: the
// loader's builder, the views and the local controller in "Ingame", driven
// by the fake input devices, and taken out again by the loader.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>
#include <gtest/gtest.h>
#include <Ogre.h>
#include <OgreCompositorChain.h>
#include <OgreCompositorManager.h>

#include "engine/core/events/EventSystem.h"
#include "engine/media/deferred_shading/DeferredShadingSystem.h"
#include "engine/media/game_shading/TolvekMaterialGeneratorImpl.h"
#include "engine/media/game_shading/TolvekPassProperties.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/media/graphics/PostProcessingSystem.h"
#include "engine/media/input/FakeDevices.h"
#include "engine/media/input/InputSystem.h"
#include "engine/world/core/Core.h"
#include "engine/world/core/CoreState.h"
#include "engine/world/generic_character/CharacterData.h"
#include "engine/world/generic_character/FallSystem.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "engine/world/scenes/Scene.h"
#include "engine/world/scenes/SpawnPoint.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/CreationServices.h"
#include "game/characters/LoaderServices.h"
#include "game/characters/survivors/Flashlight.h"
#include "game/characters/survivors/Human.h"
#include "game/characters/survivors/HumanActions.h"
#include "game/characters/survivors/LocalPlayerHumanController.h"
#include "game/characters/survivors/LocalPlayerHumanEffects.h"
#include "game/characters/survivors/NoSurvivorActions.h"
#include "game/characters/survivors/Sprint.h"
#include "game/characters/survivors/SprintSystem.h"
#include "game/characters/survivors/SurvivorBuilder.h"
#include "game/characters/survivors/SurvivorServices.h"
#include "game/protocol/GameSettings.h"
#include "game/protocol/HumanInfo.h"
#include "game/rules/Stage.h"
#include "game/rules/StageFixture.h"
#include "game/session/Controls.h"
#include "harness/GameDataEngine.h"
#include "harness/RenderHarness.h"

namespace survivor_on_stage_test
{


// A shipped stage, loaded by name through loadStage.
const char* const STAGE = "Factory";
const char* const INGAME = "Ingame";
const char* const PICTURE_FOLDER = "survivor_pictures";
const int SEED = 1234;
// Each simulated frame is a 60th of a second, so 60 frames make one second of game time.
const float DT = 1.0f / 60;
// Set as the camera's far clip in SetUp.
const float FAR_CLIP = 25;
// The fake mouse's button index that clickFlashlight presses.
const int RIGHT_MOUSE_BUTTON = 1;
// The survivor's walking speed.
const float WALK_SPEED = 2.5f;

// What is in the scene and on the screen besides the stage.
struct SceneCount
{
    // Counts of scene objects by type, plus the compositors in the viewport's chain, which is 0
    // when the viewport has no chain.
    std::size_t lights;
    std::size_t entities;
    std::size_t billboards;
    std::size_t compositors;

    bool operator==(const SceneCount& other) const
    {
        return lights == other.lights && entities == other.entities && billboards == other.billboards &&
               compositors == other.compositors;
    }
};

// Lets gtest print both counts in full when the before and after counts differ.
void PrintTo(const SceneCount& count, std::ostream* out)
{
    *out << count.lights << " lights, " << count.entities << " entities, " << count.billboards << " billboards, "
         << count.compositors << " compositors";
}

class SurvivorOnStage : public ::testing::Test
{
protected:
    // Registers an "Ingame" core state with its own event and input systems and makes it current
    // before the stage loads. Handlers later added to INGAME then receive each frame and the
    // input.
    void SetUp() override
    {
        harness::startWithGameData(*engine, setup);
        ingameEvents = engine->createEventSystem(INGAME);
        ingameInput = engine->createInputSystem(INGAME);
        const auto ingame = boost::make_shared<core::CoreState>(INGAME, true, true);
        ingame->addEventSystem(INGAME);
        ingame->addInputSystem(INGAME);
        engine->addCoreState(ingame);
        engine->setCurrentState(INGAME);

        stage = fixtures::loadStage(*engine, STAGE, SEED);

        graphics::GraphicsSystem& graphics = *engine->getGraphicsSystem();
        // Deferred shading is attached to the camera's viewport with the game's material generator
        // and pass properties, so pictures are drawn as the game draws them.
        deferred.reset(new deferred_shading::DeferredShadingSystem(
            graphics.getCamera()->getViewport(),
            boost::make_shared<tolvek_deferred_shading::TolvekMaterialGeneratorImpl>(),
            boost::make_shared<tolvek_deferred_shading::TolvekPassPropertiesFactory>()));
        graphics.getCamera()->setNearClipDistance(0.05f);
        graphics.getCamera()->setFarClipDistance(FAR_CLIP);

        // The loader gets no-op scare trap, survivor action, insanity and dust services, so only
        // the survivor itself is added to the stage.
        loader = boost::make_shared<tolvek::CharacterLoader>(
            handler, boost::make_shared<tolvek::NoScareTrapReset>(), boost::make_shared<tolvek::NoSurvivorActions>(),
            boost::make_shared<tolvek::NoInsanityReset>(), boost::make_shared<tolvek::NoDustParticles>(), nullptr,
            engine);
    }

    void TearDown() override
    {
        // Torn down roughly in reverse of SetUp: the loader and shading first, then the stage, the
        // input and events, all remaining entities, and the engine last.
        loader.reset();
        deferred.reset();
        stage->clear();
        stage.reset();
        // The input devices go while the window they read still exists.
        ingameInput.reset();
        ingameEvents.reset();
        entities->destroyAllObjects();
        engine->shutdown();
    }

    // As the local survivor's creation makes it: the actor at the spawn
    // point, the loader's builder, the views and effects, and the controller
    // in "Ingame" reading the fake devices.
    boost::shared_ptr<tolvek::LocalPlayerHumanController> createLocalHuman(const scenes::SpawnPoint& spawn)
    {
        const tolvek::CharacterType type = tolvek::SURVIVOR_1;
        // The survivor's entity is loaded at the spawn point's place.
        const boost::shared_ptr<old_entities::Actor> actor = tolvek::loadCharacterEntityAt(type, spawn);
        graphics::GraphicsSystem& graphics = *engine->getGraphicsSystem();
        const auto flashlight =
            tolvek::SurvivorBuilder::makeFlashlight(actor, true, engine->getSceneManager(), graphics.getCamera());
        const boost::shared_ptr<tolvek::Human> human =
            loader->buildHuman(boost::make_shared<generic_character::CharacterData>(actor), type, flashlight,
                               boost::make_shared<tolvek::NoInventory>(), false);
        // Registered with the handler, so handler->getHuman finds it by type.
        handler->addHuman(human);

        const auto postProcessing = graphics.getPostProcessingSystem();
        tolvek::LocalPlayerHumanController::Services services;
        services.items = boost::make_shared<tolvek::NoItemSystem>();
        services.spectator = boost::make_shared<tolvek::NoSpectatorSystem>();
        services.camera = graphics.getCamera();
        services.postProcessing = postProcessing;
        // Three compositors are added, the view and two effects, which the test checks as three
        // more in the chain.
        services.view = postProcessing->addCompositor("HumanView");
        services.effects.reset(new tolvek::LocalPlayerHumanEffects(postProcessing,
                                                                   postProcessing->addCompositor("DeathEffect"),
                                                                   postProcessing->addCompositor("SeeingStatueEffect")));
        services.statueUpdate = boost::make_shared<tolvek::NoStatueTimeToUpdate>();
        services.controls = controls;
        services.settings = boost::make_shared<tolvek::GameSettings>();
        const auto controller = boost::make_shared<tolvek::LocalPlayerHumanController>(human, services);
        // Added to INGAME as both input and event handler, so frames() drives its update and its
        // key and button handling.
        engine->addInputHandler(controller, INGAME);
        engine->addEventHandler(controller, INGAME);
        // The fake devices stand in for the window's: the keys are read from
        // them and their presses go to "Ingame" as the window's would.
        controller->setKeyboard(&keyboard);
        controller->setMouse(&mouse);
        // The devices' presses are sent into the Ingame input system, which passes them to the
        // controller.
        keyboard.setEventCallback(ingameInput.get());
        mouse.setEventCallback(ingameInput.get());
        return controller;
    }

    // The engine's frame loop, one 60th of a second at a time, with the fake
    // devices read first.
    void frames(int count)
    {
        Ogre::FrameEvent frame;
        // Both frame times are one DT, so each call is a single 60th-of-a-second step.
        frame.timeSinceLastFrame = frame.timeSinceLastEvent = DT;
        for (int i = 0; i < count; ++i)
        {
            keyboard.capture();
            mouse.capture();
            engine->frameStarted(frame);
        }
    }

    void clickFlashlight()
    {
        // A press and release, then one frame, so the controller sees the click before the test
        // checks the light.
        mouse.press(RIGHT_MOUSE_BUTTON);
        mouse.release(RIGHT_MOUSE_BUTTON);
        frames(1);
    }

    SceneCount count() const
    {
        Ogre::SceneManager* scene = engine->getSceneManager();
        Ogre::Viewport* viewport = engine->getGraphicsSystem()->getCamera()->getViewport();
        Ogre::CompositorManager& compositors = Ogre::CompositorManager::getSingleton();
        return {scene->getMovableObjects("Light").size(), scene->getMovableObjects("Entity").size(),
                scene->getMovableObjects("BillboardSet").size(),
                compositors.hasCompositorChain(viewport) ? compositors.getCompositorChain(viewport)->getNumCompositors()
                                                         : 0};
    }

    // What the survivor's eyes see through the deferred chain and its views,
    // kept beside the test results; the stage around it is lit.
    void takePicture(const std::string& name) const
    {
        boost::filesystem::create_directories(PICTURE_FOLDER);
        const std::string file = std::string(PICTURE_FOLDER) + "/" + name + ".png";
        graphics::GraphicsSystem& graphics = *engine->getGraphicsSystem();
        graphics.renderOneFrame();
        harness::writeWindowToPng(graphics.getRenderWindow(), file);
        const Ogre::Image picture = harness::loadPng(file);
        // At least a tenth of the window must be lit. For example, 1280 by 720 needs more than
        // 92,160 lit pixels.
        EXPECT_GT(harness::countLitPixels(picture), picture.getWidth() * picture.getHeight() / 10) << file;
    }

    // Whether the last frame was lit by the light.
    bool drawnWith(const Ogre::Light* light) const
    {
        // The lights the scene manager found affecting the view in the last rendered frame, which
        // takePicture has just drawn.
        const Ogre::LightList& lights = engine->getSceneManager()->_getLightsAffectingFrustum();
        return std::find(lights.begin(), lights.end(), light) != lights.end();
    }

    harness::SetupFolder setup;
    // Engine and entity system are the shared instances, so SetUp and TearDown bring them up and
    // shut them down for each test.
    const boost::shared_ptr<core::Core> engine = core::Core::getInstance();
    const boost::shared_ptr<old_entities::EntitySystem> entities = old_entities::EntitySystem::getInstance();
    const boost::shared_ptr<tolvek::CharacterHandler> handler = boost::make_shared<tolvek::CharacterHandler>();
    const boost::shared_ptr<tolvek::Controls> controls = boost::make_shared<tolvek::Controls>();
    boost::shared_ptr<events::EventSystem> ingameEvents;
    boost::shared_ptr<input::InputSystem> ingameInput;
    boost::shared_ptr<tolvek::Stage> stage;
    std::unique_ptr<deferred_shading::DeferredShadingSystem> deferred;
    boost::shared_ptr<tolvek::CharacterLoader> loader;
    fakes::FakeKeyboard keyboard;
    fakes::FakeMouse mouse;
};


TEST_F(SurvivorOnStage, StandsWalksSwitchesItsFlashlightAndLeavesNothingBehind)
{
    const boost::shared_ptr<scenes::SpawnPoint> spawn = stage->getScene()->getSpawnPoint(0);
    ASSERT_TRUE(spawn);
    // The actor's entry is read once and its entity kept as a template.
    tolvek::loadCharacterEntity(tolvek::SURVIVOR_1)->destroy();
    // The baseline is counted after two frames, as the final count is, so both are taken alike.
    frames(2);
    const SceneCount before = count();

    boost::shared_ptr<tolvek::LocalPlayerHumanController> controller = createLocalHuman(*spawn);
    boost::shared_ptr<tolvek::Human> human = controller->getHuman();
    const boost::shared_ptr<old_entities::Actor> actor = human->getActor();
    ASSERT_EQ(human, handler->getHuman(tolvek::SURVIVOR_1));
    // The survivor itself adds only the view and the two effect compositors to the chain's count.
    EXPECT_EQ(before.compositors + 3, count().compositors);

    // It stands where it was placed.
    frames(30);
    const algebra::Vector3d standing = actor->getPosition();
    // After 30 frames it may settle onto the ground, but it must stay within 0.05 of the spawn
    // point sideways and not be in the air.
    EXPECT_LT((standing - spawn->getPosition()).horizontalLength(), 0.05f);
    EXPECT_FALSE(human->getData()->inAir);

    // One second with the forward key held walks it the way the spawn point faces.
    keyboard.press(static_cast<OIS::KeyCode>(controls->moveForward), 0);
    // Sixty frames are one second at WALK_SPEED 2.5, so about 2.5 units forward, within 0.5.
    // Thirty more frames let it stop, and the check then finds it still.
    frames(60);
    keyboard.release(static_cast<OIS::KeyCode>(controls->moveForward));
    frames(30);
    const algebra::Vector3d walked = actor->getPosition() - standing;
    // The spawn point's orientation turns +z into the direction it faces, and turns +x into its
    // side, which must stay under 0.1.
    const algebra::Vector3d ahead = spawn->getOrientation() * algebra::Vector3d(0, 0, 1);
    EXPECT_NEAR(WALK_SPEED, algebra::dot(walked, ahead), 0.5f);
    EXPECT_LT(std::abs(algebra::dot(walked, spawn->getOrientation() * algebra::Vector3d(1, 0, 0))), 0.1f);
    EXPECT_NEAR(standing.getY(), actor->getPosition().getY(), 0.1f);
    EXPECT_TRUE(controller->getHumanInfo()->state->still);

    // The right mouse button switches the flashlight on, and off again; the
    // frame is drawn with its light only while it is on.
    Ogre::Light* light = human->getFlashlight()->getLight();
    takePicture("flashlight_off");
    EXPECT_FALSE(drawnWith(light));
    clickFlashlight();
    EXPECT_TRUE(human->getFlashlight()->isOn());
    EXPECT_TRUE(controller->getHumanInfo()->flashlightOn);
    takePicture("flashlight_on");
    EXPECT_TRUE(drawnWith(light));
    clickFlashlight();
    EXPECT_FALSE(human->getFlashlight()->isOn());
    takePicture("flashlight_off_again");
    EXPECT_FALSE(drawnWith(light));

    // Weak pointers, so the test can see these objects freed once its own references are gone.
    const boost::weak_ptr<generic_character::FallSystem> fallSystem = human->getFallSystem();
    const boost::weak_ptr<tolvek::Sprint> sprint = human->getHumanActions()->sprint;
    const boost::weak_ptr<tolvek::LocalPlayerHumanController> registered = controller;
    ASSERT_FALSE(fallSystem.expired());
    // Removal takes the survivor out of the handler and destroys its actor at once. The
    // controller, fall system and sprint expire only after the test drops its pointers and two
    // frames run.
    loader->removeHuman(controller);
    EXPECT_FALSE(handler->getHuman(tolvek::SURVIVOR_1));
    EXPECT_TRUE(actor->isDestroyed());
    controller.reset();
    human.reset();
    frames(2);
    EXPECT_TRUE(registered.expired());
    EXPECT_TRUE(fallSystem.expired());
    EXPECT_TRUE(sprint.expired());
    EXPECT_TRUE(loader->getSprintSystem()->getSprints().empty());
    // All lights, entities, billboards and compositors the survivor added are gone again.
    EXPECT_EQ(before, count());
}

} // namespace survivor_on_stage_test

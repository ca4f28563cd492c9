// The Statue in its player's hands: the traps reset for it, its trap count,
// its clones and the phase-out key.

#include <string>
#include <tuple>
#include <vector>

#include <boost/make_shared.hpp>
#include <BulletDynamics/Dynamics/btDynamicsWorld.h>
#include <gtest/gtest.h>

#include "characters/MonsterDoubles.h"
#include "engine/core/events/EventSystem.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/media/graphics/PostProcessingSystem.h"
#include "engine/world/core/Core.h"
#include "engine/world/generic_character/CharacterActionsFactory.h"
#include "engine/world/generic_character/CharacterAnimationNames.h"
#include "engine/world/generic_character/CharacterData.h"
#include "engine/world/generic_character/FallSystem.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "engine/world/physics/PhysicsSystem.h"
#include <OgreCamera.h>
#include <OgreCompositorChain.h>
#include <OgreCompositorManager.h>
#include <OgreViewport.h>

#include "game/characters/ActorViewComponent.h"
#include "game/characters/monsters/Attack.h"
#include "game/characters/blind/Blind.h"
#include "game/characters/blind/LocalPlayerBlindController.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/statue/DestroyerLogicComponent.h"
#include "game/characters/LoaderServices.h"
#include "game/characters/statue/LocalPlayerStatueController.h"
#include "game/characters/monsters/MonsterActions.h"
#include "game/characters/monsters/MonsterRuleSeams.h"
#include "game/characters/statue/ObjectCloneFigure.h"
#include "game/characters/statue/PovComponent.h"
#include "game/characters/RuleServices.h"
#include "game/characters/statue/Statue.h"
#include "game/characters/statue/StatueClonesSystem.h"
#include "game/characters/statue/StatueModes.h"
#include "game/characters/statue/StatueStateComponent.h"
#include "game/session/Controls.h"
#include "game/session/MessageSystem.h"
#include "game/protocol/SpawnStatueClone.h"
#include "harness/GameDataEngine.h"
#include "harness/RenderHarness.h"

namespace statue_player_test
{

using namespace tolvek;


// Records every trap reset request as a (fraction, repeat, interval) tuple, in the order the calls
// came.
struct RecordingTraps : ScareTrapReset
{
    void requestReset(float fraction, bool repeat, float interval) override
    {
        resets.emplace_back(fraction, repeat, interval);
    }
    std::vector<std::tuple<float, bool, float>> resets;
};

// Keeps each requested kill's character type as an int, so a test can compare against plain
// numbers, -1 included.
struct RecordingDeaths : NoDeaths
{
    void requestKill(CharacterType type) override { requests.push_back(type); }
    std::vector<int> requests;
};

// Counts stopSpectating calls; taking a monster is expected to call it once.
struct CountingStop : SpectatingStop
{
    void stopSpectating() override { ++stops; }
    int stops = 0;
};

// Views that ignore every call, for tests that check the controller rather than what is shown.
class SilentViews : public StatueViews
{
public:
    void setModeView(int, bool) override {}
    void showFigure(bool) override {}
    void removeViews() override {}
};

// Starts the engine on game data and collects every message text in texts. Each test calls play,
// or one of the Blind helpers, to build the Statue or the Blind with its controller. All recording
// doubles are shared through the services.
class StatuePlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness::startWithGameData(*engine, setup);
        ingame = engine->createEventSystem("Ingame");
        // The sink captures this, so every message shown during a test ends up in the fixture's
        // texts.
        setMessageSink([this](const std::string& text) { texts.push_back(text); });
    }

    void TearDown() override
    {
        // The sink is emptied first, because its lambda points at this fixture's texts and must
        // not outlive them.
        setMessageSink(MessageSink());
        // The controller is deactivated only if a test built one, before the Statue and the clones
        // it uses are released.
        if (controller)
            controller->deactivate();
        controller.reset();
        statue.reset();
        // Clones are cleared explicitly, so their entities and material copies are gone before the
        // entity system and the engine shut down.
        clones->clear();
        ingame.reset();
        old_entities::EntitySystem::getInstance()->destroyAllObjects();
        engine->shutdown();
    }

    // Builds a Statue on character entity 7 for the stage, with its clock fixed at 0, then hands
    // it to a LocalPlayerStatueController. Making that controller is what asks for the trap reset
    // and the stop of spectating that the tests count.
    void play(const std::string& stage)
    {
        auto actor = loadCharacterEntity(7);
        auto data = boost::make_shared<generic_character::CharacterData>(actor);
        data->moveSpeed = data->crouchedMoveSpeed = data->fastMoveSpeed = data->crouchedFastMoveSpeed = 1;
        auto names = boost::make_shared<generic_character::CharacterAnimationNames>();
        names->idle = names->crouchedIdle = "idle";
        for (int slot = 2; slot < 22; ++slot)
            names->at(slot) = "walking";
        auto actions = generic_character::CharacterActionsFactory(boost::make_shared<generic_character::FallSystem>(),
                                                                  engine->getCollisionTester())
                           .create(data, names);
        Statue::Parts parts;
        parts.views = boost::make_shared<SilentViews>();
        parts.clock = [] { return 0.0; };
        statue = boost::make_shared<Statue>(data, actions, boost::make_shared<MonsterActions>(), clones, stage, false,
                                            parts);

        LocalPlayerStatueController::Services services;
        services.scareTraps = traps;
        services.arming = arming;
        services.deaths = deaths;
        services.spectating = spectating;
        services.camera = engine->getGraphicsSystem()->getCamera();
        services.controls = controls;
        // The transform key name is fixed at "E"; it is what the key prompts show.
        services.transformKeyName = [] { return std::string("E"); };
        // No survivor is ever in sight for this controller.
        services.sight = [](const utils::PointerList<Human>&, float) { return false; };
        services.draws = SpawnDraws::processWide();
        controller = boost::make_shared<LocalPlayerStatueController>(statue, services);
    }

    // Steps the Statue in 0.05 s ticks. The 1e-4 margin keeps float rounding from adding a tick:
    // run(0.05f) takes exactly one tick and run(5) takes 100.
    void run(float seconds)
    {
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f)
            statue->getEntity()->update(0.05f);
    }

    // An attack built from the monster's data with an empty string, the engine's physics and the
    // game camera.
    boost::shared_ptr<Attack> attackFor(const generic_character::Character& monster) const
    {
        return boost::make_shared<Attack>(monster.getData(), "", engine->getPhysicsSystem(),
                                          engine->getGraphicsSystem()->getCamera());
    }

    // Fifty attack presses in one second, the player's tick between them.
    void pressAttackFiftyTimes(LocalPlayerMonsterController& player)
    {
        for (int press = 0; press < 50; ++press)
        {
            // Each press goes through the InputHandler base, followed by a 0.02 s tick: 50 × 0.02
            // = 1 s in all.
            static_cast<input::InputHandler&>(player).buttonPressed(controls->attack, 0, 0);
            player.handle(0.02f);
        }
    }

    harness::SetupFolder setup;
    const boost::shared_ptr<core::Core> engine = core::Core::getInstance();
    boost::shared_ptr<events::EventSystem> ingame;
    boost::shared_ptr<monster_doubles::FakeLink> link = boost::make_shared<monster_doubles::FakeLink>();
    boost::shared_ptr<StatueClonesSystem> clones = boost::make_shared<StatueClonesSystem>(
        link,
        [this](const algebra::Vector3d& p, const algebra::Quaternion& q, float pose) {
            return buildStatueCloneEntity(p, q, pose, engine);
        },
        [](const CloneWitness&, const algebra::Vector3d&, const btCollisionObject*) { return true; });
    // The trap, arming, spectating and death doubles are handed to every controller a test builds,
    // so their records gather across both the Statue and the Blind.
    boost::shared_ptr<RecordingTraps> traps = boost::make_shared<RecordingTraps>();
    boost::shared_ptr<NoScareTrapArming> arming = boost::make_shared<NoScareTrapArming>();
    boost::shared_ptr<CountingStop> spectating = boost::make_shared<CountingStop>();
    boost::shared_ptr<RecordingDeaths> deaths = boost::make_shared<RecordingDeaths>();
    boost::shared_ptr<Controls> controls = boost::make_shared<Controls>();
    boost::shared_ptr<Statue> statue;
    boost::shared_ptr<LocalPlayerStatueController> controller;
    std::vector<std::string> texts;
};

// On Warehouse, taking the Statue asks for one reset at a 0.25 share, with no repeat and no
// interval. It stops spectating once, looks through the Statue's own eyes and highlights clones
// fully.
TEST_F(StatuePlayerTest, TakingTheStatueResetsTheTrapsForItsStageAndStopsSpectating)
{
    play("Warehouse");
    ASSERT_EQ(1u, traps->resets.size());
    EXPECT_EQ(std::make_tuple(0.25f, false, 0.0f), traps->resets[0]);
    EXPECT_EQ(1, spectating->stops);
    EXPECT_EQ(PovComponent::OWN_EYES, statue->getEntity()->getComponent<PovComponent>()->getPov());
    EXPECT_EQ(1.0f, clones->getHighlight());
}

// On Old_Asylum, sixteen arming events, each followed by a tick, plus one more tick, put the
// Statue in SEEKER. That also sends and creates exactly eight clones, shows the full trap count
// and ends with the seeker hint.
TEST_F(StatuePlayerTest, SixteenArmedTrapsMakeEightClonesAndTheSeeker)
{
    play("Old_Asylum");
    for (int trap = 0; trap < 16; ++trap)
    {
        arming->armed();
        run(0.05f);
    }
    run(0.05f);
    EXPECT_EQ(SEEKER, statue->getMode());
    // The link's record of what was sent shows how many SpawnStatueClone messages went to the
    // others.
    EXPECT_EQ(8u, link->sentOf<SpawnStatueClone>().size());
    EXPECT_EQ(8u, clones->getCloneIds().size());
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), "Traps: 16 / 16"));
    EXPECT_EQ(LocalStatueMessagesComponent::SEEKER_HINT, texts.back());
}

// A survivor stands in the destroyer's reach: of fifty presses in a second
// only the two swings ask the host to kill it.
TEST_F(StatuePlayerTest, FiftyAttackPressesInASecondAskTheHostOncePerSwing)
{
    play("Factory");
    statue->getMonsterActions()->attack = attackFor(*statue);
    statue->setMode(DESTROYER);
    // One controller tick in DESTROYER comes before the camera's position and direction are read
    // for placing the victim.
    controller->handle(0.02f);
    const Ogre::Camera* camera = engine->getGraphicsSystem()->getCamera();
    const Ogre::Vector3 eyes = camera->getDerivedPosition();
    Ogre::Vector3 ahead = camera->getDerivedDirection();
    // The direction is flattened and made unit length, so the victim stands one unit ahead on the
    // ground plane: (0.6, -0.8, 0) becomes (1, 0, 0).
    ahead.y = 0;
    ahead.normalise();
    const int survivor = 2;
    const boost::shared_ptr<old_entities::Actor> victim = loadCharacterEntity(survivor);
    // The victim stands 0.6 below eye height, one unit ahead of the camera.
    victim->moveTo(algebra::Vector3d(eyes.x + ahead.x, eyes.y - 0.6f, eyes.z + ahead.z), -1);
    // Bounding boxes are refreshed so the attack's physics query finds the moved victim.
    engine->getPhysicsSystem()->getWorld()->updateAabbs();

    pressAttackFiftyTimes(*controller);
    // Two requests, both for type 2: one per swing out of the fifty presses.
    EXPECT_EQ(deaths->requests, (std::vector<int>{survivor, survivor}));
}

// A press in TRAPPER leaves the mode alone. After 5 s in DESTROYER a press phases out to TRAPPER
// for about four seconds: still TRAPPER at 3.85 s, back to DESTROYER by 4.15 s. A press 4.15 s
// after the last is ignored; one 9.2 s after it works again.
TEST_F(StatuePlayerTest, ThePhaseOutKeyHidesTheDestroyerForFourSecondsWithinItsTime)
{
    play("Factory");
    controller->buttonPressed(controls->transform, 0, 0);
    EXPECT_EQ(TRAPPER, statue->getMode());

    statue->setMode(DESTROYER);
    run(5);
    controller->buttonPressed(controls->transform, 0, 0);
    run(0.05f);
    EXPECT_EQ(TRAPPER, statue->getMode());
    // Back in the trapper mode the traps are re-armed at the stage's share.
    EXPECT_EQ(std::make_tuple(0.8f, false, 0.0f), traps->resets.back());
    run(3.8f);
    EXPECT_EQ(TRAPPER, statue->getMode());
    run(0.3f);
    EXPECT_EQ(DESTROYER, statue->getMode());

    // Not again within nine seconds of the last.
    controller->buttonPressed(controls->transform, 0, 0);
    run(0.05f);
    EXPECT_EQ(DESTROYER, statue->getMode());
    run(5);
    controller->buttonPressed(controls->transform, 0, 0);
    run(0.05f);
    EXPECT_EQ(TRAPPER, statue->getMode());
}

// The Blind's player on the same stage set-up.
class BlindPlayerTest : public StatuePlayerTest
{
protected:
    // Builds the Blind on character entity 5 with an attack attached and a
    // LocalPlayerBlindController over the shared doubles, with no arming service. The two flags
    // pick the stage, and the tests see that in the trap reset interval.
    boost::shared_ptr<LocalPlayerBlindController> playBlind(bool blackLakeWoods, bool factory)
    {
        auto actor = loadCharacterEntity(5);
        auto data = boost::make_shared<generic_character::CharacterData>(actor);
        data->moveSpeed = data->crouchedMoveSpeed = data->fastMoveSpeed = data->crouchedFastMoveSpeed = 1;
        auto names = boost::make_shared<generic_character::CharacterAnimationNames>();
        names->idle = names->crouchedIdle = "idle";
        for (int slot = 2; slot < 22; ++slot)
            names->at(slot) = "walking";
        auto actions = generic_character::CharacterActionsFactory(boost::make_shared<generic_character::FallSystem>(),
                                                                  engine->getCollisionTester())
                           .create(data, names);
        auto blind = boost::make_shared<Blind>(data, actions, boost::make_shared<MonsterActions>());
        blind->getMonsterActions()->attack = attackFor(*blind);
        LocalPlayerBlindController::Services services;
        services.scareTraps = traps;
        services.deaths = deaths;
        services.spectating = spectating;
        services.camera = engine->getGraphicsSystem()->getCamera();
        services.postProcessing = engine->getGraphicsSystem()->getPostProcessingSystem();
        services.controls = controls;
        return boost::make_shared<LocalPlayerBlindController>(blind, services, blackLakeWoods, factory);
    }

    // True only when the Blind's VIEW compositor is in the chain of the camera's viewport and is
    // enabled. A missing compositor gives NPOS, and that counts as false.
    bool viewInChain() const
    {
        Ogre::CompositorChain* chain = Ogre::CompositorManager::getSingleton().getCompositorChain(
            engine->getGraphicsSystem()->getCamera()->getViewport());
        const std::size_t at = chain->getCompositorPosition(LocalPlayerBlindController::VIEW);
        return at != Ogre::CompositorChain::NPOS && chain->getCompositor(at)->getEnabled();
    }
};

// On a plain stage the Blind's player re-arms half the traps every 200 s, stops spectating and
// turns its view on. Slow walk follows the key while it is held. Deactivating takes the view out,
// and the Factory flag shortens the interval to 180 s.
TEST_F(BlindPlayerTest, TheBlindsPlayerRearmsTrapsEveryFewMinutesAndSeesThroughItsView)
{
    auto blind = playBlind(false, false);
    EXPECT_EQ(std::make_tuple(0.5f, true, 200.0f), traps->resets.back());
    EXPECT_EQ(1, spectating->stops);
    EXPECT_TRUE(viewInChain());
    blind->buttonPressed(controls->slowWalk, 0, 0);
    EXPECT_TRUE(blind->isSlowWalkHeld());
    blind->buttonReleased(controls->slowWalk, 0);
    EXPECT_FALSE(blind->isSlowWalkHeld());
    blind->deactivate();
    EXPECT_FALSE(viewInChain());

    // A second controller, on the Factory stage; its reset is the last one recorded.
    auto onTheFactory = playBlind(false, true);
    EXPECT_EQ(std::make_tuple(0.5f, true, 180.0f), traps->resets.back());
    onTheFactory->deactivate();
}

// The swing cools down for 0.75 s: of fifty presses in a second two swing, and
// only those ask the host (a miss as -1); the others send nothing.
TEST_F(BlindPlayerTest, FiftyAttackPressesInASecondAskTheHostOncePerSwing)
{
    // The Blind swings twice in the second and misses both times. Each miss is sent as -1.
    auto blind = playBlind(false, false);
    pressAttackFiftyTimes(*blind);
    EXPECT_EQ(deaths->requests, (std::vector<int>{-1, -1}));
    blind->deactivate();
}

} // namespace statue_player_test

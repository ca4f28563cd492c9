// The Spectrum's and the Berserker's local set-ups on screen: the views that
// follow the form or the frenzy, the light, and nothing left once the
// controller is deactivated. The ghost views are kept as pictures.

#include <string>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <OgreCompositorManager.h>
#include <OgreViewport.h>

#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/world/physics/PhysicsSystem.h"
#include "game/characters/monsters/Attack.h"
#include "game/characters/berserker/BerserkerControllers.h"
#include "game/characters/berserker/BerserkerEnergyRegenerationSystem.h"
#include "game/characters/BerserkerFixture.h"
#include "game/characters/berserker/BerserkerGhostViewLogic.h"
#include "game/characters/berserker/BerserkerSetup.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/Energy.h"
#include "game/characters/LoaderServices.h"
#include "game/characters/berserker/LocalPlayerBerserkerEffects.h"
#include "game/characters/spectrum/LocalPlayerSpectrumEffects.h"
#include "game/characters/monsters/MonsterLight.h"
#include "game/characters/monsters/MonsterViews.h"
#include "game/characters/survivors/NoSurvivorActions.h"
#include "game/characters/RuleServices.h"
#include "game/characters/spectrum/SpectrumControllers.h"
#include "game/characters/spectrum/SpectrumSetup.h"
#include "game/session/Controls.h"
#include "engine/world/scenes/SpawnPoint.h"
#include "game/session/MessageSystem.h"
#include "game/session/TolvekClient.h"
#include "game/protocol/MonsterActionRequest.h"

namespace
{

// Records each trap id asked to arm, and counts reset requests and arming near the monster.
class CountingTraps : public tolvek::MonsterTraps
{
public:
    void requestArm(int id) override { armed.push_back(id); }
    void requestReset(float, bool, float) override { ++resets; }
    void armTrapsNearMonster() override { ++armings; }
    std::vector<int> armed;
    int resets = 0;
    int armings = 0;
};

// Keeps the character type of each kill request as an int, so rows can compare against plain
// lists.
class RecordingDeaths : public tolvek::NoDeaths
{
public:
    void requestKill(tolvek::CharacterType type) override { requests.push_back(type); }
    std::vector<int> requests;
};

class MonsterSetups : public berserker_test::BerserkerFixture
{
protected:
    void SetUp() override
    {
        BerserkerFixture::SetUp();
        // Both systems exist before the Spectrum and the Berserker are registered below.
        engine->createEventSystem("Ingame");
        engine->createSoundSystem("AmbientMusic");
        // The services hand these fakes to the kinds' player controllers, so tests read from traps
        // and deaths what a key press asked for.
        services.deaths = deaths;
        services.traps = traps;
        services.spectator = boost::make_shared<tolvek::NoSpectatingStop>();
        services.camera = engine->getGraphicsSystem()->getCamera();
        services.controls = boost::make_shared<tolvek::Controls>();
        loader = boost::make_shared<tolvek::CharacterLoader>(
            characters, boost::make_shared<tolvek::NoScareTrapReset>(),
            boost::make_shared<tolvek::NoSurvivorActions>(), boost::make_shared<tolvek::NoInsanityReset>(),
            boost::make_shared<tolvek::NoDustParticles>(), nullptr, engine);
        // The Spectrum registers only into the monster roles; the Berserker also takes the loader,
        // the character handler and the client, and returns its systems, kept as kinds for stage
        // load and unload.
        tolvek::registerSpectrum(loader->getMonsterRoles(), engine, postProcessing(), services);
        kinds = tolvek::registerBerserker(engine, loader, characters, client, postProcessing(), services);
    }

    void TearDown() override
    {
        // Kinds and loader are released before the base fixture tears down.
        kinds.reset();
        loader.reset();
        BerserkerFixture::TearDown();
    }

    boost::shared_ptr<graphics::PostProcessingSystem> postProcessing() const
    {
        return engine->getGraphicsSystem()->getPostProcessingSystem();
    }

    // Counts the compositors on the main camera's viewport, or 0 when it has no chain; tests
    // compare the count before creation and after deactivation.
    std::size_t chainLength() const
    {
        Ogre::Viewport* viewport = engine->getGraphicsSystem()->getCamera()->getViewport();
        Ogre::CompositorManager& compositors = Ogre::CompositorManager::getSingleton();
        return compositors.hasCompositorChain(viewport) ? compositors.getCompositorChain(viewport)->getNumCompositors()
                                                        : 0;
    }

    // Kept beside the test program for a look; the colour at the middle.
    Ogre::ColourValue keepPicture(const std::string& name)
    {
        // A frame is rendered first so the written PNG shows the current views; the centre pixel
        // read back from it carries the tint.
        engine->getGraphicsSystem()->renderOneFrame();
        harness::writeWindowToPng(engine->getGraphicsSystem()->getRenderWindow(), name + ".png");
        const Ogre::Image picture = harness::loadPng(name + ".png");
        return picture.getColourAt(picture.getWidth() / 2, picture.getHeight() / 2, 0);
    }

    tolvek::MonsterPlayerServices services;
    boost::shared_ptr<RecordingDeaths> deaths = boost::make_shared<RecordingDeaths>();
    boost::shared_ptr<CountingTraps> traps = boost::make_shared<CountingTraps>();
    boost::shared_ptr<tolvek_network::TolvekClient> client =
        boost::make_shared<tolvek_network::TolvekClient>(boost::shared_ptr<game_network::UdpPunchThroughClient>());
    boost::shared_ptr<tolvek::CharacterLoader> loader;
    boost::shared_ptr<tolvek::BerserkerSystems> kinds;
};

TEST_F(MonsterSetups, TheSpectrumsViewsFollowItsFormAndLeaveNothing)
{
    // Baseline taken before the controller adds its compositors.
    const std::size_t chain = chainLength();
    makeSpectrum(false);
    const auto controller = boost::dynamic_pointer_cast<tolvek::LocalPlayerSpectrumController>(
        loader->getMonsterRoles().createLocal(spectrum, false, false));
    ASSERT_TRUE(controller);
    EXPECT_EQ(traps->resets, 1);
    const auto effects = controller->getEffects();
    const tolvek::MonsterViews& views = *effects->getViews();
    // Three compositors join the chain; the ghost view starts enabled while the monster view and
    // the light stay off.
    EXPECT_EQ(chainLength(), chain + 3);
    EXPECT_TRUE(views.isEnabled("GhostView"));
    EXPECT_FALSE(views.isEnabled("MonsterView"));
    EXPECT_FALSE(effects->getLight()->isVisible());
    // The ghost sees a cold world.
    const Ogre::ColourValue ghostSight = keepPicture("spectrum_ghost_view");
    // At the centre pixel, blue must exceed red by more than 0.03.
    EXPECT_GT(ghostSight.b, ghostSight.r + 0.03f);

    // At 99.99, one short update fills the meter, and EnergyMaxView replaces the ghost view.
    spectrum->getGhost().getEnergy()->clampCurrent(99.99f);
    controller->update(0.01f);
    EXPECT_TRUE(views.isEnabled("EnergyMaxView"));
    EXPECT_FALSE(views.isEnabled("GhostView"));
    // The transform key makes the ghost physical, swaps in MonsterView, shows the light and marks
    // the ability in the action request.
    controller->buttonPressed(services.controls->transform, 0, 0);
    EXPECT_TRUE(spectrum->getGhost().isPhysical());
    EXPECT_TRUE(views.isEnabled("MonsterView"));
    EXPECT_FALSE(views.isEnabled("EnergyMaxView"));
    EXPECT_TRUE(effects->getLight()->isVisible());
    EXPECT_TRUE(controller->getActionRequest()->state->abilityActive);
    // A frame of a minute (a loaded or hung machine) drains no more of the
    // physical form than the world moves the Spectrum in it.
    controller->update(60.0f);
    EXPECT_TRUE(spectrum->getGhost().isPhysical());
    // The 60-second update is cut to PhysicsSystem::longestUpdate, and the physical form drains
    // 2.5 per second of that step from the full 100.
    const float left = 100 - 2.5f * physics::PhysicsSystem::longestUpdate();
    EXPECT_FLOAT_EQ(spectrum->getGhost().getEnergy()->getCurrent(), left);

    // Leaving the physical form costs a further 45 and asks the traps for a second reset.
    controller->buttonPressed(services.controls->transform, 0, 0);
    EXPECT_FALSE(spectrum->getGhost().isPhysical());
    EXPECT_FLOAT_EQ(spectrum->getGhost().getEnergy()->getCurrent(), left - 45);
    EXPECT_EQ(traps->resets, 2);

    // The second deactivate finds nothing left to remove; the chain is back at baseline, the light
    // is removed and MonsterView is gone.
    controller->deactivate();
    controller->deactivate();
    EXPECT_EQ(chainLength(), chain);
    EXPECT_TRUE(effects->getLight()->isRemoved());
    EXPECT_FALSE(views.has("MonsterView"));
}

TEST_F(MonsterSetups, ASecondBerserkerReusesTheGhostViewLogic)
{
    const std::size_t chain = chainLength();
    // Two games in a row on one setup: the second must get a working ghost view logic again, with
    // the same growth of the chain.
    for (int game = 0; game < 2; ++game)
    {
        makeBerserker();
        // A stage loaded with no spawn points is enough for the views.
        kinds->onStageLoaded(false, {});
        const auto controller = boost::dynamic_pointer_cast<tolvek::LocalPlayerBerserkerController>(
            loader->getMonsterRoles().createLocal(berserker, false, false));
        ASSERT_TRUE(controller);
        const auto effects = controller->getEffects();
        const tolvek::MonsterViews& views = *effects->getViews();
        // Two compositors join, one fewer than for the Spectrum.
        EXPECT_EQ(chainLength(), chain + 2);
        EXPECT_TRUE(views.isEnabled("BerserkerGhostView"));
        EXPECT_FALSE(views.isEnabled("BerserkerView"));
        EXPECT_FALSE(effects->getLight()->isVisible());

        berserker->getEnergy()->clampCurrent(5.0f);
        controller->update(0.01f);
        // The setup's ghost view logic holds a listener whose energy follows the meter after one
        // update.
        const auto listener = kinds->setup->getGhostViewLogic()->getListener();
        ASSERT_TRUE(listener);
        EXPECT_FLOAT_EQ(listener->getEnergy(), 5.0f);
        // The picture is taken only in the first game; both games check the listener.
        if (game == 0)
        {
            // Gathered energy warms the grey view: the shader got the meter.
            const Ogre::ColourValue sight = keepPicture("berserker_ghost_view");
            EXPECT_GT(sight.r, sight.b + 0.03f);
        }

        // At 8 the transform key starts the frenzy, swaps the views and shows the light.
        berserker->getEnergy()->clampCurrent(8.0f);
        controller->buttonPressed(services.controls->transform, 0, 0);
        EXPECT_TRUE(berserker->isInFrenzy());
        EXPECT_TRUE(views.isEnabled("BerserkerView"));
        EXPECT_FALSE(views.isEnabled("BerserkerGhostView"));
        EXPECT_TRUE(effects->getLight()->isVisible());

        // Deactivating restores the chain and zeroes the listener's energy; unloading the stage
        // and clearing the monster leave the setup ready for the next game.
        controller->deactivate();
        EXPECT_EQ(chainLength(), chain);
        EXPECT_FLOAT_EQ(listener->getEnergy(), 0);
        kinds->onStageUnloaded();
        characters->setMonster(boost::shared_ptr<tolvek::Monster>());
    }
}

TEST_F(MonsterSetups, TheTeleportKeyNeedsMoreEnergyThanTheCost)
{
    std::vector<std::string> shown;
    // Messages land in this vector until the sink is reset below.
    tolvek::setMessageSink([&](const std::string& text) { shown.push_back(text); });
    makeBerserker();
    tolvek::BerserkerTeleportSystem::SpawnPoints points;
    // Six spawn points at (i, 0, 5i) for the teleport system.
    for (int index = 0; index < 6; ++index)
        points[index] =
            boost::make_shared<scenes::SpawnPoint>(algebra::Vector3d(index, 0, 5.0f * index), algebra::Quaternion());
    kinds->onStageLoaded(false, points);
    const auto controller = loader->getMonsterRoles().createLocal(berserker, false, false);
    // Creating the local Berserker arms the traps near the monster once.
    EXPECT_EQ(traps->armings, 1);

    // With 1 energy, the teleport key only shows the message.
    berserker->getEnergy()->clampCurrent(1.0f);
    controller->buttonPressed(services.controls->teleport, 0, 0);
    EXPECT_EQ(shown, std::vector<std::string>{"Not enough energy to teleport"});
    berserker->getEnergy()->clampCurrent(2.0f);
    // A game client outside a session is no host: the request goes to the host.
    controller->buttonPressed(services.controls->teleport, 0, 0);
    EXPECT_EQ(shown.size(), 1u);
    // With 2, no further message appears and the energy is unchanged, because the request goes to
    // the host instead of being spent here.
    EXPECT_FLOAT_EQ(berserker->getEnergy()->getCurrent(), 2.0f);

    // Reset before shown goes out of scope, so later messages don't reach a dead capture.
    tolvek::setMessageSink(tolvek::MessageSink());
    controller->deactivate();
    kinds->onStageUnloaded();
}

TEST_F(MonsterSetups, TheComputersSpectrumFillsItsEnergyWithoutChangingForm)
{
    makeSpectrum(false);
    const auto computer = loader->getMonsterRoles().createComputer(spectrum);
    // 3600 ticks of 1/60 s, one minute of computer play.
    for (int tick = 0; tick < 60 * 60; ++tick)
        computer->handle(1.0f / 60);
    // The meter fills while the Spectrum stays in ghost form.
    EXPECT_TRUE(spectrum->getGhost().isEnergyFull());
    EXPECT_FALSE(spectrum->getGhost().isPhysical());
    computer->deactivate();
}

// One press of the grab key: ghost or physical, whether the pick has a trap, whether the object
// can be grabbed, and the arm requests, grabs and kill requests that press should give.
struct SpectrumKey
{
    std::string name;
    bool physical;
    bool trapTargeted;
    bool grabbable;
    std::vector<int> armed;
    int grabs;
    std::vector<int> kills;
};

class SpectrumKeys : public MonsterSetups, public ::testing::WithParamInterface<SpectrumKey>
{
};

// Grab and attack share the left button by default.
TEST_P(SpectrumKeys, ATrapComesFirstThenAnObjectThenTheAttack)
{
    const SpectrumKey& c = GetParam();
    auto pick = boost::make_shared<survivor_test::FakePick>();
    auto manipulate = boost::make_shared<survivor_test::FakeManipulate>();
    // The fakes go in before makeSpectrum; the attack goes in after it, built on the Spectrum's
    // data.
    manipulate->grabbable = c.grabbable;
    kindActions->pickTrap = pick;
    kindActions->manipulate = manipulate;
    makeSpectrum(false);
    kindActions->attack = boost::make_shared<tolvek::Attack>(spectrum->getData(), "", engine->getPhysicsSystem(),
                                                             services.camera);
    if (c.trapTargeted)
    {
        // A trap target with id 42, the id the rows expect in armed.
        pick->target = entities->createObject("monsters_wall", core::Core::DEFAULT, nullptr);
        pick->target->setId(42);
    }
    if (c.physical)
        spectrum->getGhost().enterPhysicalForm();
    const auto controller = loader->getMonsterRoles().createLocal(spectrum, false, false);
    // Trap comes before grab and grab before attack; the ghost only arms traps.
    controller->buttonPressed(services.controls->grab, 0, 0);
    EXPECT_EQ(traps->armed, c.armed);
    EXPECT_EQ(manipulate->grabs, c.grabs);
    EXPECT_EQ(deaths->requests, c.kills);
    controller->deactivate();
}

// A ghost arms a trap or does nothing. A physical Spectrum arms a trap before anything else and
// grabs when it can. With nothing grabbable, the fake still counts one grab call and the attack
// then sends a kill request of type -1.
INSTANTIATE_TEST_SUITE_P(
    Presses, SpectrumKeys,
    ::testing::Values(SpectrumKey{"GhostArmsATrap", false, true, true, {42}, 0, {}},
                      SpectrumKey{"GhostNeitherGrabsNorAttacks", false, false, true, {}, 0, {}},
                      SpectrumKey{"PhysicalArmsATrapFirst", true, true, true, {42}, 0, {}},
                      SpectrumKey{"PhysicalGrabsBeforeAttacking", true, false, true, {}, 1, {}},
                      SpectrumKey{"PhysicalAttacksWithNothingToGrab", true, false, false, {}, 1, {-1}}),
    [](const ::testing::TestParamInfo<SpectrumKey>& info) { return info.param.name; });

TEST_F(MonsterSetups, TheBerserkersFrenzyKeyNeedsTheWholeMeterAndOnlyAFrenzyAttacks)
{
    // The kind's attack is empty while makeBerserker runs and is set only afterwards, built on the
    // Berserker's data.
    kindActions->attack = nullptr;
    makeBerserker();
    kindActions->attack = boost::make_shared<tolvek::Attack>(berserker->getData(), "", engine->getPhysicsSystem(),
                                                             services.camera);
    kinds->onStageLoaded(false, {});
    const auto controller = loader->getMonsterRoles().createLocal(berserker, false, false);
    // 7.99 falls short of the meter, so transform does nothing and the attack key leaves the
    // cooldown at its starting -1.
    berserker->getEnergy()->clampCurrent(7.99f);
    controller->buttonPressed(services.controls->transform, 0, 0);
    EXPECT_FALSE(berserker->isInFrenzy());
    controller->buttonPressed(services.controls->attack, 0, 0);
    EXPECT_FLOAT_EQ(kindActions->attack->getCooldown(), -1.0f) << "no swing outside a frenzy";

    // A full 8 starts the frenzy and spends the whole meter.
    berserker->getEnergy()->clampCurrent(8.0f);
    controller->buttonPressed(services.controls->transform, 0, 0);
    EXPECT_TRUE(berserker->isInFrenzy());
    EXPECT_FLOAT_EQ(berserker->getEnergy()->getCurrent(), 0);
    controller->buttonPressed(services.controls->attack, 0, 0);
    EXPECT_GT(kindActions->attack->getCooldown(), 0) << "a frenzy swings";
    EXPECT_TRUE(deaths->requests.empty()) << "a miss asks nothing";
    EXPECT_TRUE(controller->getActionRequest()->state->abilityActive);

    // A frame of seconds (a loaded or hung machine) spends no more of the
    // frenzy than the world moves the Berserker in it.
    static_cast<input::InputHandler&>(*controller).update(8.0f);
    EXPECT_TRUE(berserker->isInFrenzy());
    EXPECT_FLOAT_EQ(berserker->getFrenzyTimeLeft(), 7.0f - physics::PhysicsSystem::longestUpdate());
    // 422 frames, just over 7 s, outlast what is left of the frenzy.
    for (int frame = 0; frame < 7 * 60 + 2; ++frame)
        static_cast<input::InputHandler&>(*controller).update(1.0f / 60);
    EXPECT_FALSE(berserker->isInFrenzy());
    controller->deactivate();
    kinds->onStageUnloaded();
}

} // namespace

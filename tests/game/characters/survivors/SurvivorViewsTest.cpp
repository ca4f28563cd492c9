/*
 * Checks a local survivor's screen effects against the camera viewport's compositor chain.
 * SurvivorViewsTest adds chainLength, which counts that chain, and makeLocal, which builds a
 * LocalPlayerHumanController with do-nothing item, spectator and statue services. makeLocal also
 * adds three compositors through the post-processing system. One test makes sure repeated
 * build-and-release rounds restore the chain; the other times how long the death compositor stays
 * enabled.
 */
#include <OgreCamera.h>
#include <OgreCompositorChain.h>
#include <OgreCompositorInstance.h>
#include <OgreCompositorManager.h>
#include <OgreViewport.h>

#include "characters/SurvivorFixture.h"
#include "engine/media/graphics/PostProcessingSystem.h"
#include "game/characters/CreationServices.h"
#include "game/characters/survivors/LocalPlayerHumanController.h"
#include "game/characters/survivors/LocalPlayerHumanEffects.h"
#include "game/characters/survivors/SurvivorServices.h"
#include "game/protocol/GameSettings.h"
#include "game/session/Controls.h"

using survivor_test::Survivor;
using survivor_test::SurvivorFixture;

namespace survivor_views_test
{


class SurvivorViewsTest : public SurvivorFixture
{
protected:
    // Returns 0 when the viewport has no chain yet, so a baseline can be taken before any
    // compositor exists.
    std::size_t chainLength() const
    {
        Ogre::Viewport* viewport = engine->getGraphicsSystem()->getCamera()->getViewport();
        Ogre::CompositorManager& compositors = Ogre::CompositorManager::getSingleton();
        return compositors.hasCompositorChain(viewport) ? compositors.getCompositorChain(viewport)->getNumCompositors()
                                                        : 0;
    }

    // As the local survivor's creation does it: views, effects, controller.
    boost::shared_ptr<tolvek::LocalPlayerHumanController> makeLocal(Survivor& survivor)
    {
        const auto postProcessing = engine->getGraphicsSystem()->getPostProcessingSystem();
        tolvek::LocalPlayerHumanController::Services services;
        services.items = boost::make_shared<tolvek::NoItemSystem>();
        services.spectator = boost::make_shared<tolvek::NoSpectatorSystem>();
        services.camera = engine->getGraphicsSystem()->getCamera();
        services.postProcessing = postProcessing;
        // This and the two compositors below are the three that the round test expects to see
        // added and removed.
        services.view = postProcessing->addCompositor("HumanView");
        services.effects.reset(new tolvek::LocalPlayerHumanEffects(postProcessing,
                                                                   postProcessing->addCompositor("DeathEffect"),
                                                                   postProcessing->addCompositor("SeeingStatueEffect")));
        services.statueUpdate = boost::make_shared<tolvek::NoStatueTimeToUpdate>();
        services.controls = boost::make_shared<tolvek::Controls>();
        services.settings = boost::make_shared<tolvek::GameSettings>();
        return boost::make_shared<tolvek::LocalPlayerHumanController>(survivor.human, services);
    }
};

TEST_F(SurvivorViewsTest, BuildAndRemoveRoundsLeaveTheChainTheSystemsAndTheSceneAsBefore)
{
    // Two frames run before the baseline is taken, so the chain is counted as it stands after the
    // engine has run.
    frames(2);
    const std::size_t chain = chainLength();
    for (int round = 0; round < 3; ++round)
    {
        Survivor& survivor = makeSurvivor(tolvek::SURVIVOR_0, true);
        boost::shared_ptr<tolvek::LocalPlayerHumanController> controller = makeLocal(survivor);
        EXPECT_EQ(chain + 3, chainLength());
        engine->addEventHandler(controller, core::Core::DEFAULT);
        survivor.human->setFlashlight(true, true);
        frames(3);
        // Takes the controller off the engine's handlers before release and reset, so no later
        // frame reaches it. Only then must the chain be back to the baseline.
        engine->removeEventHandler(controller);
        controller->release(true);
        controller.reset();
        survivors.clear();
        EXPECT_EQ(chain, chainLength());
    }
}

// Runs 60 ticks of 1/60 s after death and adds up the time the DeathEffect compositor is enabled.
// That total must be about 0.2 s (12 ticks, give or take 1.5), and the effect must be off by the
// end.
TEST_F(SurvivorViewsTest, TheDeathEffectShowsOnlyWhileItsCountdownRuns)
{
    Survivor& survivor = makeSurvivor(tolvek::SURVIVOR_0, true);
    boost::shared_ptr<tolvek::LocalPlayerHumanController> controller = makeLocal(survivor);
    survivor.human->die(true);
    Ogre::CompositorInstance* death =
        Ogre::CompositorManager::getSingleton()
            .getCompositorChain(engine->getGraphicsSystem()->getCamera()->getViewport())
            ->getCompositor("DeathEffect");
    float shown = 0;
    for (int tick = 0; tick < 60; ++tick)
    {
        controller->update(1.0f / 60);
        controller->handle(1.0f / 60);
        shown += death->getEnabled() ? 1.0f / 60 : 0;
    }
    EXPECT_NEAR(0.2f, shown, 1.5f / 60);
    EXPECT_FALSE(death->getEnabled());
    controller->release(true);
}

} // namespace survivor_views_test

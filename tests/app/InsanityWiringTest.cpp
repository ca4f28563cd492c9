// The start-up's insanity: the meter with its hidden view, then the eight
// effects in the order they switch on, each view on the viewport and hidden.

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <OgreCompositorChain.h>
#include <OgreCompositorInstance.h>
#include <OgreCompositorManager.h>
#include <OgreViewport.h>

#include "app/tolvek/InsanityWiring.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/world/core/Core.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/insanity/InsanityEffect.h"
#include "game/characters/insanity/InsanitySystem.h"
#include "game/characters/monsters/MonsterArmsEffect.h"
#include "game/session/TolvekSave.h"
#include "harness/GameDataEngine.h"
#include "harness/RenderHarness.h"

namespace
{

// Each test starts the engine on the game data in its own setup folder and creates the "Ingame"
// event system. Afterwards it destroys every entity and shuts the engine down.
class InsanityWiringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness::startWithGameData(*engine, setup);
        engine->createEventSystem("Ingame");
    }

    void TearDown() override
    {
        // The engine and the entity system are singletons shared by every test. Clearing the
        // entities first leaves none from this test for the next one.
        old_entities::EntitySystem::getInstance()->destroyAllObjects();
        engine->shutdown();
    }

    // Finds a compositor by name in the chain on the camera's viewport. The tests assert that it
    // exists before reading it.
    Ogre::CompositorInstance* view(const std::string& name) const
    {
        Ogre::Viewport* viewport = engine->getGraphicsSystem()->getCamera()->getViewport();
        Ogre::CompositorChain* chain = Ogre::CompositorManager::getSingleton().getCompositorChain(viewport);
        return chain->getCompositor(name);
    }

    harness::SetupFolder setup;
    const boost::shared_ptr<core::Core> engine = core::Core::getInstance();
};

TEST_F(InsanityWiringTest, TheMeterAndItsEightEffectsInThresholdOrderWithTheirViewsHidden)
{
    const auto characters = boost::make_shared<tolvek::CharacterHandler>();
    const auto insanity = tolvek::createInsanitySystem(engine, characters);
    ASSERT_TRUE(view("MonsterInFovView"));
    EXPECT_FALSE(view("MonsterInFovView")->getEnabled());

    const auto save = boost::make_shared<tolvek::TolvekSave>("/nonexistent/tolvek.save");
    const auto arms = tolvek::addInsanityEffects(insanity, engine, nullptr, characters, nullptr, save, nullptr);
    ASSERT_TRUE(arms);
    // Each waiting effect must sit 100 above the one before it. Starting from 100, the eight
    // effects give 200, 300, … 900.
    float threshold = 100;
    for (const auto& effect : insanity->getWaiting())
    {
        EXPECT_EQ(threshold + 100, effect->getThreshold());
        threshold = effect->getThreshold();
    }
    EXPECT_EQ(900, threshold);
    // The arms are the fourth effect, at threshold 500.
    EXPECT_EQ(arms, *std::next(insanity->getWaiting().begin(), 3));
    // A reset with no game running puts every setting back without a fault.
    insanity->reset();
    EXPECT_EQ(8u, insanity->getWaiting().size());
    for (const char* name : {"BlackAndWhiteView", "PossessedCharView0", "PossessedCharView1", "PossessedCharView2",
                             "PossessedCharView3"})
    {
        ASSERT_TRUE(view(name)) << name;
        EXPECT_FALSE(view(name)->getEnabled()) << name;
    }
}

TEST_F(InsanityWiringTest, TheArmsAreMadeHiddenAtStageLoadAndGoAtUnload)
{
    // The arms are built straight on the entity system and the collision tester, without loading a
    // stage.
    auto arms = boost::make_shared<tolvek::ObjectMonsterArms>(old_entities::EntitySystem::getInstance(),
                                                              engine->getCollisionTester());
    arms->create();
    ASSERT_EQ(20u, arms->getArms().size());
    for (const auto& arm : arms->getArms())
    {
        EXPECT_EQ(tolvek::ObjectMonsterArms::ARM_MASK, arm->getMask());
        EXPECT_FALSE(arm->isVisible());
    }
    const auto first = arms->getArms().front();
    arms->destroy();
    EXPECT_TRUE(arms->getArms().empty());
    // The front arm is kept as a shared handle, so it can still be checked after destroy has
    // emptied the list.
    EXPECT_TRUE(first->isDestroyed());
}

} // namespace

/*
 * Checks that the world fixture can shut the entity system down and start it again within one
 * process. The restart helper runs the fixture's TearDown and SetUp by hand. The tests check that
 * new entities belong to the new scene and that ids start again at zero. They also check that
 * calls between the two runs are refused, and that entities made before a shutdown do no harm to
 * the code still holding them.
 */
#include <OgreEntity.h>
#include <OgreFrameListener.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "engine/world/old_entities/WorldFixture.h"
#include "engine/world/physics/PhysicsSystem.h"
#include "harness/ErrorText.h"

namespace
{

using fixtures::WorldFixture;
using harness::errorOf;

class EntitySystemRestartTest : public WorldFixture
{
protected:
    // What the program does between two runs of the engine in one process.
    void restart()
    {
        // The fixture's actor list is emptied between the two steps, so no actor of the old engine
        // is still held when the new one starts.
        TearDown();
        actors.clear();
        SetUp();
    }
};

TEST_F(EntitySystemRestartTest, AfterARestartObjectsAndActorsAreBuiltInTheNewScene)
{
    object("crate");
    actor("mannequin");
    restart();

    boost::shared_ptr<old_entities::Object> crate = object("crate");
    boost::shared_ptr<old_entities::Actor> walker = actor("mannequin");
    Ogre::SceneManager* scene = engine->getSceneManager();
    EXPECT_EQ(scene, crate->getSceneNode()->getCreator());
    EXPECT_EQ(scene, walker->getSceneNode()->getCreator());
    EXPECT_TRUE(scene->hasEntity(crate->getOgreEntity()->getName()));
    EXPECT_EQ(0, crate->getId()) << "numbering starts again with the engine";
    EXPECT_EQ(crate, old_entities::findObjectById(0));

    // The new objects live in the world and are updated by the engine's own loop.
    crate->moveTo(algebra::Vector3d(2, 0, 0), -1);
    // A duration of -1 places both at once, before the frame runs.
    walker->moveTo(algebra::Vector3d(0, 5, 0), -1);
    Ogre::FrameEvent frame;
    frame.timeSinceLastEvent = frame.timeSinceLastFrame = 0.1f;
    // Going through frameStarted rather than the entity system shows the new objects are hooked
    // into the engine's loop.
    engine->frameStarted(frame);
    EXPECT_FLOAT_EQ(2, crate->getPosition().getX());
    EXPECT_FLOAT_EQ(2, crate->getSceneNode()->getPosition().x);
    EXPECT_FLOAT_EQ(walker->getPosition().getY(), walker->getSceneNode()->getPosition().y);
    // The half-metre tolerance allows the walker to be moved by its controller during the frame.
    EXPECT_NEAR(5, walker->getPosition().getY(), 0.5f);
}

TEST_F(EntitySystemRestartTest, BetweenShutdownAndTheNextStartTheEntitySystemRefusesWork)
{
    object("crate");
    // Shuts down in the same order as restart but does not start again yet.
    TearDown();
    actors.clear();
    EXPECT_EQ(old_entities::EntitySystem::NOT_SET_UP, errorOf([&] { object("crate"); }));
    EXPECT_EQ(old_entities::EntitySystem::NOT_SET_UP, errorOf([&] { entities->getAllObjects(); }));
    EXPECT_FALSE(entities->getObject(0));
    EXPECT_TRUE(entities->handle(0.1f)) << "an update with nothing set up does nothing";
    // Started again so that the fixture's own TearDown at the end has a running engine to stop.
    SetUp();
}

TEST_F(EntitySystemRestartTest, ShutdownDestroysWhatItMadeSoAnOwnersLaterCallsAreHarmless)
{
    boost::shared_ptr<old_entities::Object> crate = object("crate");
    // Held outside the fixture's list, as a game keeps its characters.
    boost::shared_ptr<old_entities::Actor> walker = entities->createActor("mannequin", core::Core::DEFAULT, nullptr);
    // Shutting the engine down directly, outside the fixture, still destroys both entities even
    // though the test holds them.
    engine->shutdown();
    EXPECT_TRUE(crate->isDestroyed());
    EXPECT_TRUE(walker->isDestroyed());

    SetUp();
    // Calls on entities from the stopped engine must leave the new world alone, and the new
    // world's numbering starts at zero.
    walker->setPosition(algebra::Vector3d(1, 2, 3));
    walker->destroy();
    crate->destroy();
    EXPECT_EQ(0, object("crate")->getId());
    EXPECT_EQ(0, actor("mannequin")->getId());
}

} // namespace

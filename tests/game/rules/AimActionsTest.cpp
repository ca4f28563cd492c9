// The camera's aims at items, bodies and doors, and holding a door.

#include <vector>

#include <BulletDynamics/Dynamics/btDynamicsWorld.h>
#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/physics/PhysicsSystem.h"
#include "game/rules/ManipulateAction.h"
#include "game/rules/PickActions.h"
#include "rules/ItemFixture.h"

namespace
{

// Builds on the item fixture with a camera the tests move, and places objects straight ahead of
// it.
class AimActionsTest : public rules_test::ItemFixture
{
protected:
    void SetUp() override
    {
        ItemFixture::SetUp();
        camera = engine->getGraphicsSystem()->getCamera();
        // lookFrom moves the camera through its parent node, so a camera not yet attached is hung
        // on a fresh child of the root node.
        if (!camera->getParentSceneNode())
            engine->getSceneManager()->getRootSceneNode()->createChildSceneNode()->attachObject(camera);
        lookFrom(algebra::Vector3d(0, 1, 0));
    }

    // The camera stands at `at` and looks along -z.
    void lookFrom(const algebra::Vector3d& at)
    {
        Ogre::SceneNode* node = camera->getParentSceneNode();
        node->setPosition(at.getX(), at.getY(), at.getZ());
        node->setOrientation(Ogre::Quaternion::IDENTITY);
        // Refreshes the physics bounding boxes so the next ray test sees the new places without a
        // simulation step.
        settle();
    }

    boost::shared_ptr<old_entities::Object> placed(int mask, const char* kind, float z)
    {
        boost::shared_ptr<old_entities::Object> made = object(mask, kind);
        // The camera looks along -z from (0, 1, 0), so z is the distance straight ahead at the
        // camera's height.
        made->setPosition(algebra::Vector3d(0, 1, -z));
        settle();
        return made;
    }

    void settle() { engine->getPhysicsSystem()->getWorld()->updateAabbs(); }

    Ogre::Camera* camera = nullptr;
};

// A target is held without owning it: taken by someone else, it reads as none.
TEST_F(AimActionsTest, TheItemPickMarksWhatIsWithinReachAndForgetsWhatWasDestroyed)
{
    // The last two arguments are the values the tests read back: 11 on the aimed target and 10 on
    // an object the aim leaves.
    tolvek::PickItemAction pick(makeSurvivor(tolvek::SURVIVOR_2).data, engine->getCollisionTester(), camera, 1, 499,
                                10, 11);
    // The key 1.7 away is not picked while the one 1.2 away below is.
    const boost::shared_ptr<old_entities::Object> far = placed(7, "rules_key", 1.7f);
    pick.run();
    EXPECT_FALSE(pick.getTarget());

    const boost::shared_ptr<old_entities::Object> near = placed(8, "rules_key", 1.2f);
    pick.run();
    ASSERT_TRUE(pick.getTarget());
    EXPECT_EQ(near->getId(), pick.getTarget()->getId());
    EXPECT_EQ(11, near->getCustomParameter());

    // The pick does not keep the destroyed object alive; getTarget reads as empty even before the
    // next run.
    stage->destroyObject(near);
    EXPECT_FALSE(pick.getTarget());
    pick.run();
    EXPECT_FALSE(pick.getTarget());
    // The far key was never aimed at, so it keeps 0 rather than the 10 given on leaving.
    EXPECT_EQ(0, far->getCustomParameter());
}

TEST_F(AimActionsTest, ABatteryPickIgnoresItemsAndTheAimLeavingResetsTheValue)
{
    tolvek::PickItemAction pick(makeSurvivor(tolvek::SURVIVOR_2).data, engine->getCollisionTester(), camera, 502, 502,
                                10, 11);
    const boost::shared_ptr<old_entities::Object> key = placed(9, "rules_key", 1.0f);
    pick.run();
    EXPECT_FALSE(pick.getTarget());
    // With both mask arguments 502, the key of mask 9 was skipped and only once given mask 502 is
    // it picked.
    key->setMask(502);
    pick.run();
    ASSERT_TRUE(pick.getTarget());
    // Moving the camera 5 along x makes the ray miss the key, and that run marks it with 10.
    lookFrom(algebra::Vector3d(5, 1, 0));
    pick.run();
    EXPECT_FALSE(pick.getTarget());
    EXPECT_EQ(10, key->getCustomParameter());
}

// Records the grab ids and counts the release and move signals the manipulation sends.
struct Signals
{
    std::vector<int> grabs;
    int releases = 0;
    int moves = 0;
};

// Every aim step lets go of the remembered door first, then aims at it again.
TEST_F(AimActionsTest, TheManipulationAimsGrabsAndLetsGo)
{
    const auto data = makeSurvivor(tolvek::SURVIVOR_2).data;
    data->actor->setPosition(algebra::Vector3d(0, 0, 0));
    tolvek::ManipulateAction hands(tolvek::SURVIVOR_2, data, engine->getCollisionTester(), camera);
    Signals seen;
    hands.connectGrab([&seen](tolvek::CharacterType, int id, const algebra::Vector3d&) { seen.grabs.push_back(id); });
    hands.connectRelease([&seen](tolvek::CharacterType) { ++seen.releases; });
    hands.connectManipulate([&seen](tolvek::CharacterType, const algebra::Vector3d&) { ++seen.moves; });
    const boost::shared_ptr<old_entities::Object> door = placed(1000, "rules_door", 1.5f);

    // The first run marks the door 1; the second lets go, sending one release, and marks it 1
    // again.
    hands.run();
    EXPECT_EQ(1, door->getCustomParameter());
    hands.run();
    EXPECT_EQ(1, seen.releases);
    EXPECT_EQ(1, door->getCustomParameter());

    hands.grab();
    EXPECT_TRUE(hands.isHolding());
    EXPECT_EQ(std::vector<int>{door->getId()}, seen.grabs);
    // Six holds of 0.02 s send three move signals and mark the door 2.
    for (int i = 0; i < 6; ++i)
        hands.hold(0.02f, 0);
    EXPECT_EQ(2, door->getCustomParameter());
    EXPECT_EQ(3, seen.moves);

    // Walking away past 2.0 on the ground plane drops it.
    data->actor->setPosition(algebra::Vector3d(0, 0, 0.51f));
    // The door stands at z = -1.5, so the actor at z = 0.51 is 2.01 away on the ground plane.
    hands.hold(1.0f / 60, 0);
    EXPECT_FALSE(hands.isHolding());
    // Dropping marks the door 5 and sends the second release.
    EXPECT_EQ(5, door->getCustomParameter());
    EXPECT_EQ(2, seen.releases);
}

TEST_F(AimActionsTest, TheDeadAimAtNothing)
{
    const auto data = makeSurvivor(tolvek::SURVIVOR_2).data;
    tolvek::ManipulateAction hands(tolvek::SURVIVOR_2, data, engine->getCollisionTester(), camera);
    tolvek::PickItemAction pick(data, engine->getCollisionTester(), camera, 1, 499, 10, 11);
    placed(1000, "rules_door", 1.0f);
    // Marked dead after the door is placed in reach, so neither action aims at it.
    data->dead = true;
    hands.run();
    pick.run();
    hands.grab();
    EXPECT_FALSE(hands.isHolding());
    EXPECT_FALSE(pick.getTarget());
}

} // namespace

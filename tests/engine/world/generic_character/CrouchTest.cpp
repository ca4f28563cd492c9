/*
 * Tests the crouch and stand actions through Character. They cover when the collision shape swaps
 * between the standing capsule and the crouch box, how the physics centre and the mesh offset move
 * with it, and how a ceiling blocks standing. Tests that clear the crouch name get the swap at
 * once; with the crouchDown clip the swap waits for the clip to end.
 */
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <OgreSceneNode.h>
#include <gtest/gtest.h>

#include "engine/world/animations/Animation.h"
#include "engine/world/generic_character/CharacterFixture.h"
#include "engine/world/generic_character/Crouch.h"
#include "engine/world/generic_character/Stand.h"

namespace
{

// The crouch box is 1.2 high: its centre sits 0.6 above the feet.
const float CROUCHED_HALF_HEIGHT = 0.6f;

class CrouchTest : public CharacterFixture
{
protected:
    // True while the actor collides with its standing capsule rather than the crouch box.
    bool standingShape() const { return actor->getCurrentShape() == actor->getConvexShape(); }

    // How far the mesh node sits above the physics position, the value setMeshOffset moves.
    float meshOffset() const { return node->getPosition().y - actor->getPosition().getY(); }
};

} // namespace

TEST_F(CrouchTest, WithoutAClipTheShapeAndMeshOffsetChangeAtOnceAndStandingRestoresThem)
{
    boost::shared_ptr<generic_character::CharacterAnimationNames> names = fullNames();
    // With no crouch clip, the crouch action changes the shape on the spot.
    names->crouch = "";
    boost::shared_ptr<generic_character::Character> character = makeCharacter(names);
    actions->crouch->setMeshOffset(algebra::Vector3d(0, 0.4f, 0));
    frames(5);

    character->crouch();
    EXPECT_TRUE(character->isCrouching());
    EXPECT_EQ(actions->crouch->getCrouchBox(), actor->getCurrentShape());
    // The centre drops from 1.0 to 0.6, keeping the feet on the floor at y = 0.
    EXPECT_NEAR(CROUCHED_HALF_HEIGHT, actor->getPosition().getY(), 0.02f);
    frames(5);
    EXPECT_NEAR(CROUCHED_HALF_HEIGHT, actor->getPosition().getY(), 0.02f);
    EXPECT_NEAR(0.4f, meshOffset(), 1e-4f);

    // Standing restores the capsule and queues standUp even though the crouch had no clip.
    character->stand();
    EXPECT_FALSE(character->isCrouching());
    EXPECT_TRUE(standingShape());
    EXPECT_TRUE(animation("standUp")->isQueued());
    frames(5);
    // After the stand the centre is back 1.0 above the floor.
    EXPECT_NEAR(STANDING_HALF_HEIGHT, actor->getPosition().getY(), 0.02f);
    EXPECT_NEAR(0, meshOffset(), 1e-4f);
}

TEST_F(CrouchTest, WithAClipTheShapeChangesWhenItEnds)
{
    boost::shared_ptr<generic_character::Character> character = makeCharacter();
    frames(5);
    // The posture flag changes at once, but the shape waits for crouchDown.
    character->crouch();
    EXPECT_TRUE(character->isCrouching());
    EXPECT_TRUE(standingShape());
    // A second crouch neither queues nor changes anything.
    frames(1);
    character->crouch();
    // The clip from the first crouch is still the one playing.
    EXPECT_EQ(animation("crouchDown"), playing());
    // By then the crouchDown clip has ended and the box is in place.
    frames(40);
    EXPECT_EQ(actions->crouch->getCrouchBox(), actor->getCurrentShape());
}

TEST_F(CrouchTest, AStandBeforeTheCrouchClipEndedLeavesTheStandingShape)
{
    boost::shared_ptr<generic_character::Character> character = makeCharacter();
    frames(5);
    character->crouch();
    frames(2);
    character->stand();
    // Stand is accepted mid-clip: the flag clears before the crouch clip ends.
    EXPECT_FALSE(character->isCrouching());
    frames(60); // the crouch clip plays to its end, then the stand clip
    // After both clips the capsule is still in place, at standing height.
    EXPECT_TRUE(standingShape());
    EXPECT_NEAR(STANDING_HALF_HEIGHT, actor->getPosition().getY(), 0.02f);
}

TEST_F(CrouchTest, UnderALowCeilingTheCharacterStaysCrouched)
{
    boost::shared_ptr<generic_character::CharacterAnimationNames> names = fullNames();
    names->crouch = "";
    boost::shared_ptr<generic_character::Character> character = makeCharacter(names);
    frames(5);
    // A stand while standing does nothing.
    character->stand();
    EXPECT_FALSE(animation("standUp")->isQueued());

    character->crouch();
    frames(5);
    // Its underside at 1.6: above the crouched head (1.2), below the standing one (2.0).
    boost::shared_ptr<btRigidBody> ceiling = world.addBox(btVector3(5, 0.5f, 5), btVector3(0, 2.1f, 0));
    // The headroom check uses the world as it stands, with no frame needed after adding the
    // ceiling.
    EXPECT_FALSE(actions->stand->hasHeadroom());
    character->stand();
    EXPECT_TRUE(character->isCrouching());
    EXPECT_FALSE(standingShape());
    EXPECT_FALSE(animation("standUp")->isQueued());

    // Removing the body alone frees the room; no frame runs before the next stand.
    world.world->removeRigidBody(ceiling.get());
    character->stand();
    EXPECT_FALSE(character->isCrouching());
    EXPECT_TRUE(standingShape());
    EXPECT_TRUE(animation("standUp")->isQueued());
}

/*
 * Checks the wiring the actions factory does from the fixture's names and speeds, and the crouch
 * box it derives from the actor's shape. It also checks how Character picks between standing and
 * crouched actions and ignores input once dead. Each test builds its character with makeCharacter,
 * so the actions checked are the ones held in the fixture's actions field.
 */
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <gtest/gtest.h>

#include "engine/world/animations/Animation.h"
#include "engine/world/animations/AnimationHandler.h"
#include "engine/world/generic_character/CharacterFixture.h"
#include "engine/world/generic_character/Crouch.h"
#include "engine/world/generic_character/Fall.h"
#include "engine/world/generic_character/Idle.h"
#include "engine/world/generic_character/Jump.h"
#include "engine/world/generic_character/Land.h"
#include "engine/world/generic_character/Move.h"
#include "engine/world/generic_character/Stand.h"

using generic_character::Character;

TEST_F(CharacterFixture, TheFactoryGivesEachActionItsClipAndSpeedAndChainsTheAirborneOnes)
{
    boost::shared_ptr<Character> character = makeCharacter();
    EXPECT_EQ(animation("idle"), actions->idle->getAnimation());
    EXPECT_EQ(animation("crouch"), actions->crouchedIdle->getAnimation());
    // fullNames writes walk as the forward clip of every move kind, so the crouched fast move
    // shares it.
    EXPECT_EQ(animation("walk"), actions->crouchedFastMove->getAnimation());
    EXPECT_EQ(animation("crouchDown"), actions->crouch->getAnimation());
    EXPECT_EQ(animation("standUp"), actions->stand->getAnimation());
    EXPECT_FLOAT_EQ(1, actions->move->getSpeed());
    EXPECT_FLOAT_EQ(0.5f, actions->crouchedMove->getSpeed());
    EXPECT_FLOAT_EQ(2.5f, actions->fastMove->getSpeed());
    // The reference speed starts at the action's own speed here, so under the rate rule speed ×
    // multiplier ÷ reference speed the clip plays at 2.5 ÷ 2.5 = 1.
    EXPECT_FLOAT_EQ(2.5f, actions->fastMove->getReferenceSpeed());
    EXPECT_FLOAT_EQ(1, actions->crouchedFastMove->getSpeed());
    // Of all the actions, only the fall action is handed to the fall system.
    ASSERT_EQ(1u, fallSystem->getObjects().size());
    EXPECT_EQ(actions->fall, fallSystem->getObjects().front());
    EXPECT_EQ(character->getActor(), actor);

    // Names the actor lacks, and empty ones, leave the action without a clip.
    boost::shared_ptr<generic_character::CharacterAnimationNames> names(
        new generic_character::CharacterAnimationNames());
    names->idle = "no_such_clip";
    makeCharacter(names);
    EXPECT_FALSE(actions->idle->hasAnimation());
    // jump was never set in this table.
    EXPECT_FALSE(actions->jump->hasAnimation());
    // The table has 27 slots, 0 to 26; index 26 is the stand clip and 27 is past the end.
    EXPECT_THROW(names->at(27), std::out_of_range);
    EXPECT_EQ(&names->stand, &names->at(26));
}

TEST_F(CharacterFixture, TheCrouchBoxIsAsWideAndDeepAndSixTenthsAsHigh)
{
    // The capsule's bounding box is 0.6 × 2.0 × 0.6.
    makeCharacter();
    const btVector3 capsuleBox =
        static_cast<btBoxShape&>(*actions->crouch->getCrouchBox()).getHalfExtentsWithMargin();
    EXPECT_NEAR(0.3f, capsuleBox.x(), 1e-5f);
    // Height 2.0 × 0.6 = 1.2, so the half height is 0.6.
    EXPECT_NEAR(0.6f, capsuleBox.y(), 1e-5f);
    EXPECT_NEAR(0.3f, capsuleBox.z(), 1e-5f);

    // A 0.8 × 1.8 × 0.8 box. makeCharacter runs again so the factory reads it, and 1.8 × 0.6 =
    // 1.08 gives a half height of 0.54.
    actor->setShape(boost::shared_ptr<btConvexShape>(new btBoxShape(btVector3(0.4f, 0.9f, 0.4f))));
    makeCharacter();
    const btVector3 box = static_cast<btBoxShape&>(*actions->crouch->getCrouchBox()).getHalfExtentsWithMargin();
    EXPECT_NEAR(0.4f, box.x(), 1e-5f);
    EXPECT_NEAR(0.54f, box.y(), 1e-5f);
    EXPECT_NEAR(0.4f, box.z(), 1e-5f);
}

TEST_F(CharacterFixture, WhileCrouchingTheCharacterPicksTheCrouchedActions)
{
    boost::shared_ptr<Character> character = makeCharacter();
    EXPECT_EQ(actions->move, character->getMoveAction());
    EXPECT_EQ(actions->fastMove, character->getFastMoveAction());
    // The flag is read on each call, so setting it directly switches the actions without any
    // crouch.
    data->crouching = true;
    EXPECT_TRUE(character->isCrouching());
    EXPECT_EQ(actions->crouchedMove, character->getMoveAction());
    EXPECT_EQ(actions->crouchedFastMove, character->getFastMoveAction());
    EXPECT_EQ(actions->crouchedIdle, character->getIdleAction());

    character->idle();
    EXPECT_TRUE(animation("crouch")->isQueued());
    EXPECT_FALSE(animation("idle")->isQueued());
    // Forward input goes to the crouched move only.
    character->move(0, 1);
    EXPECT_FLOAT_EQ(0, actions->move->getDirection().length()); // the standing move is untouched
    EXPECT_FLOAT_EQ(1, actions->crouchedMove->getDirection().length());
}

TEST_F(CharacterFixture, ADeadCharacterNeitherWalksNorPlaysNorChangesPosture)
{
    boost::shared_ptr<Character> character = makeCharacter();
    // Lets the character settle on the floor before the reference position is taken.
    frames(5);
    const algebra::Vector3d start = actor->getPosition();
    data->dead = true;
    EXPECT_TRUE(character->isDead());
    character->idle();
    character->move(0, 1);
    character->moveFast(1, 0);
    character->crouch();
    frames(30);
    // None of the calls above queued a clip.
    EXPECT_FALSE(playing());
    EXPECT_FALSE(data->crouching);
    EXPECT_NEAR(0, (actor->getPosition() - start).horizontalLength(), 1e-4f);

    data->crouching = true;
    // stand is ignored too, so the flag set by hand stays.
    character->stand();
    EXPECT_TRUE(data->crouching);
}

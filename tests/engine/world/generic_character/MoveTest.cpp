/*
 * Tests the move action's direction handling and clip choice. A parameterised test feeds sideways
 * and forward inputs straight to the move action, then checks the scaled world direction, which of
 * the five walk clips is queued and its playback rate. Other tests cover missing side or forward
 * clips and the velocity reached when walking through Character over two seconds of frames.
 */
#include <cmath>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/world/animations/Animation.h"
#include "engine/world/generic_character/CharacterFixture.h"
#include "engine/world/generic_character/Move.h"

namespace
{

// Positive sideways is toward the character's left, its local +x; it faces +z.
struct Direction
{
    // Inputs as passed to setDirection; the expected fields follow them.
    float sideways;
    float forward;
    // Expected world direction with x to the left and z forward; off-axis inputs come out on a 45°
    // diagonal, so (-1, -0.5) gives equal x and z shares.
    algebra::Vector3d direction;
    std::string clip;
    // Negative rates play the clip backwards; moving back and to the left, (1, -1), uses
    // walk45Right, and back-right uses walk45Left.
    float rate;
};

// Lets gtest print a failing parameter as its two inputs.
std::ostream& operator<<(std::ostream& out, const Direction& d)
{
    return out << "(" << d.sideways << ", " << d.forward << ")";
}

// About 0.7071, the x and z share of a unit diagonal.
const float DIAGONAL = std::sqrt(0.5f);

// Speed 1 at reference speed 2: rate 0.5, and -0.25 walking backward.
const Direction DIRECTIONS[] = {
    {0, 0, {0, 0, 0}, "walk", 0.5f},
    {0.5f, 0.5f, {0.25f * DIAGONAL, 0, 0.25f * DIAGONAL}, "walk45Left", 0.5f},
    {-1, 1, {-DIAGONAL, 0, DIAGONAL}, "walk45Right", 0.5f},
    {0, 0.6f, {0, 0, 0.6f}, "walk", 0.5f},
    {0, -1, {0, 0, -1}, "walk", -0.25f},
    {1, -1, {DIAGONAL, 0, -DIAGONAL}, "walk45Right", -0.25f},
    {-1, -0.5f, {-0.5f * DIAGONAL, 0, -0.5f * DIAGONAL}, "walk45Left", -0.25f},
    {1, 0, {1, 0, 0}, "walkStrafeLeft", 0.5f},
    {-0.3f, 0, {-0.3f, 0, 0}, "walkStrafeRight", 0.5f},
    // Drift within the dead zone is no input at all.
    {0.00005f, -0.00005f, {0, 0, 0}, "walk", 0.5f},
};

class MoveDirectionTest : public CharacterFixture, public testing::WithParamInterface<Direction>
{
};

// The parameterised test checks that exactly the expected one of these is queued.
const char* const MOVE_CLIPS[] = {"walk", "walk45Right", "walk45Left", "walkStrafeRight", "walkStrafeLeft"};

} // namespace

TEST_P(MoveDirectionTest, ScalesTheDirectionAndPicksAndPacesTheClip)
{
    const Direction& expected = GetParam();
    makeCharacter();
    // With the fixture's moveSpeed of 1 this gives the table's rates, 1 ÷ 2 = 0.5.
    actions->move->setReferenceSpeed(2);
    actions->move->setDirection(expected.sideways, expected.forward);
    // run is called on the action directly, so Character's posture and dead checks play no part.
    actions->move->run();

    const algebra::Vector3d direction = actions->move->getDirection();
    EXPECT_NEAR(expected.direction.getX(), direction.getX(), 1e-5f);
    EXPECT_NEAR(expected.direction.getY(), direction.getY(), 1e-5f);
    EXPECT_NEAR(expected.direction.getZ(), direction.getZ(), 1e-5f);
    for (const char* clip : MOVE_CLIPS)
        EXPECT_EQ(clip == expected.clip, animation(clip)->isQueued()) << clip;
    EXPECT_FLOAT_EQ(expected.rate, animation(expected.clip)->getSpeed());
}

INSTANTIATE_TEST_SUITE_P(Directions, MoveDirectionTest, testing::ValuesIn(DIRECTIONS));

TEST_F(CharacterFixture, MissingSideClipsFallBackToTheForwardWalk)
{
    boost::shared_ptr<generic_character::CharacterAnimationNames> names = fullNames();
    // Clears the four non-forward slots of the standing move only.
    names->moveRight = names->moveLeft = names->moveSidewaysRight = names->moveSidewaysLeft = "";
    makeCharacter(names);
    const boost::shared_ptr<animations::Animation> walk = animation("walk");
    // No reference speed is set, so it equals the speed 1; forward plays at 1 and backward at
    // -0.5.
    for (const Direction& each : {Direction{1, 1, {}, "", 1}, Direction{1, -1, {}, "", -0.5f},
                                  Direction{-1, 0, {}, "", 1}})
    {
        actions->move->setDirection(each.sideways, each.forward);
        actions->move->run();
        EXPECT_TRUE(walk->isQueued()) << each;
        EXPECT_FLOAT_EQ(each.rate, walk->getSpeed()) << each;
    }
    EXPECT_FALSE(animation("walk45Right")->isQueued());
}

TEST_F(CharacterFixture, AMoveWithoutAForwardClipOnlyWalks)
{
    boost::shared_ptr<generic_character::CharacterAnimationNames> names = fullNames();
    // Without the forward clip nothing is queued at all, even though side clips are present.
    names->move = "";
    makeCharacter(names);
    actions->move->setDirection(1, 1);
    actions->move->run();
    for (const char* clip : MOVE_CLIPS)
        EXPECT_FALSE(animation(clip)->isQueued()) << clip;
}

TEST_F(CharacterFixture, TheWalkVelocityIsTheDirectionTimesSpeedAndMultiplier)
{
    // Set before makeCharacter, which reads it.
    data->moveSpeed = 2;
    boost::shared_ptr<generic_character::Character> character = makeCharacter();
    actions->move->setSpeedMultiplier(1.5f);
    character->move(0.5f, 0.5f); // magnitude 0.25: 0.75 units a second toward left and front
    // The first second is left out and only the second is measured: 0.25 × 2 × 1.5 = 0.75 units.
    frames(60);
    const algebra::Vector3d before = actor->getPosition();
    frames(60);
    const algebra::Vector3d moved = actor->getPosition() - before;
    EXPECT_NEAR(0.75f, moved.length(), 0.02f);
    // Equal x and z is the 45° left-forward diagonal; positive x is to the left.
    EXPECT_NEAR(moved.getX(), moved.getZ(), 0.01f);
    EXPECT_GT(moved.getX(), 0);
    // The clip plays at speed × multiplier ÷ reference speed.
    EXPECT_FLOAT_EQ(1.5f, animation("walk45Left")->getSpeed());
}

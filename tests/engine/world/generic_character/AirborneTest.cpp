/*
 * Checks a character's airborne states through a jump, a fall and the landing, and when the fall
 * system updates its objects. Each state is read as three flags, in the air, jumping and falling,
 * and next() steps one frame at a time until they change, so a test states a sequence of states
 * rather than frame counts. Clips are checked by whether they are queued on the character's
 * animations.
 */
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "engine/world/animations/Animation.h"
#include "engine/world/generic_character/CharacterFixture.h"
#include "engine/world/generic_character/Fall.h"
#include "engine/world/generic_character/Idle.h"
#include "engine/world/generic_character/Jump.h"
#include "engine/world/generic_character/Move.h"

namespace
{

struct Airborne
{
    bool inAir;
    bool jumping;
    bool falling;
};

bool operator==(const Airborne& a, const Airborne& b)
{
    return a.inAir == b.inAir && a.jumping == b.jumping && a.falling == b.falling;
}

std::ostream& operator<<(std::ostream& out, const Airborne& state)
{
    return out << "{inAir " << state.inAir << ", jumping " << state.jumping << ", falling " << state.falling << "}";
}

const Airborne ON_THE_GROUND = {false, false, false};
const Airborne JUMPING_UP = {true, true, true};
const Airborne FALLING = {true, false, true};
// At touchdown falling clears while inAir and jumping stay set until the land clip has played.
const Airborne LANDING_FROM_A_JUMP = {true, true, false};
const Airborne LANDING_FROM_A_FALL = {true, false, false};

class AirborneTest : public CharacterFixture
{
protected:
    // falling comes from the fall action, the other two flags from the character's data.
    Airborne state() const { return {data->inAir, data->jumping, actions->fall->isFalling()}; }

    // Frames until the state differs from the present one; the new state.
    Airborne next(int limit = 300)
    {
        // Gives up after limit frames; the unchanged state is then returned, and the caller's
        // comparison fails and prints it.
        const Airborne from = state();
        for (int i = 0; i < limit && state() == from; ++i)
            frames(1);
        return state();
    }
};

} // namespace

TEST_F(AirborneTest, AJumpGoesUpLandsAndIsOverWhenTheLandingClipEnds)
{
    boost::shared_ptr<generic_character::Character> character = makeCharacter();
    frames(10);
    EXPECT_EQ(ON_THE_GROUND, state());

    character->getJumpAction()->run();
    EXPECT_EQ(JUMPING_UP, state());
    EXPECT_TRUE(animation("fall")->isQueued());
    EXPECT_EQ(LANDING_FROM_A_JUMP, next());
    EXPECT_TRUE(animation("land")->isQueued());
    EXPECT_NEAR(STANDING_HALF_HEIGHT, actor->getPosition().getY(), 0.05f);

    // Until the landing has played out: no second jump, no walk or idle clip,
    // but the walk still moves the actor.
    character->getJumpAction()->run();
    character->move(0, 1);
    character->idle();
    character->move(0, 1);
    frames(5);
    // Five frames on it is still landing: the second jump was ignored and neither walk nor idle
    // clip was queued, though the actor moved forward along z.
    EXPECT_EQ(LANDING_FROM_A_JUMP, state());
    EXPECT_NEAR(STANDING_HALF_HEIGHT, actor->getPosition().getY(), 0.05f);
    EXPECT_FALSE(animation("walk")->isQueued());
    EXPECT_FALSE(animation("idle")->isQueued());
    EXPECT_GT(actor->getPosition().getZ(), 0);

    // Once the land clip ends every flag clears and a new jump can start.
    EXPECT_EQ(ON_THE_GROUND, next());
    character->getJumpAction()->run();
    EXPECT_EQ(JUMPING_UP, state());
}

TEST_F(AirborneTest, WalkingOffALedgeFallsWithoutJumping)
{
    makeCharacter();
    // Lifting the actor 4 units makes it fall without a jump, so jumping stays false through the
    // landing.
    actor->moveTo(algebra::Vector3d(0, 4, 0), -1);
    EXPECT_EQ(FALLING, next());
    EXPECT_EQ(LANDING_FROM_A_FALL, next());
    EXPECT_EQ(ON_THE_GROUND, next());
}

TEST_F(AirborneTest, WithoutALandClipTheCharacterIsBackOnTheGroundOnTheTickOfTheLanding)
{
    boost::shared_ptr<generic_character::CharacterAnimationNames> names = fullNames();
    // An empty land name means no land clip, so touching down ends the airborne state at once and
    // next() sees no landing step.
    names->land = "";
    boost::shared_ptr<generic_character::Character> character = makeCharacter(names);
    character->getJumpAction()->run();
    EXPECT_EQ(JUMPING_UP, state());
    EXPECT_EQ(ON_THE_GROUND, next());
}

TEST_F(AirborneTest, AJumpNeedsTheGround)
{
    boost::shared_ptr<generic_character::Character> character = makeCharacter();
    actor->moveTo(algebra::Vector3d(0, 4, 0), -1);
    frames(2);
    EXPECT_FALSE(actor->onGround());
    // The jump checks the actor's contact with the ground, not the inAir flag.
    data->inAir = false; // even with the flag clear
    character->getJumpAction()->run();
    EXPECT_FALSE(data->jumping);
    EXPECT_FALSE(animation("jump")->isQueued());
}

TEST_F(AirborneTest, InTheAirAMoveSteersButLeavesTheClipsAlone)
{
    boost::shared_ptr<generic_character::Character> character = makeCharacter();
    character->getJumpAction()->run();
    // In the air move(1, 0) steers along x, with no strafe or idle clip queued.
    character->move(1, 0);
    character->idle();
    character->move(1, 0);
    frames(20);
    EXPECT_TRUE(data->inAir);
    EXPECT_GT(actor->getPosition().getX(), 0.05f);
    EXPECT_FALSE(animation("walkStrafeLeft")->isQueued());
    EXPECT_FALSE(animation("idle")->isQueued());
}

TEST(FallSystemTest, UpdatesItsObjectsInOrderUntilTheyAreRemoved)
{
    struct Counter
    {
        std::vector<int>* log;
        int id;
    };
    // A system that updates its objects only once enough time has gathered; the checks below show
    // the step is a 60th of a second.
    class CounterSystem : public generic_game::GameObjectSystem<Counter>
    {
    protected:
        void updateObject(boost::shared_ptr<Counter> counter, float) override { counter->log->push_back(counter->id); }
    };

    std::vector<int> log;
    CounterSystem system;
    boost::shared_ptr<Counter> first(new Counter{&log, 1});
    boost::shared_ptr<Counter> second(new Counter{&log, 2});
    system.add(first);
    system.add(second);
    // 0.01 s is less than 1/60 ≈ 0.0167 s, so nothing runs; the second 0.01 brings the total to
    // 0.02 and both counters update, in the order they were added.
    system.update(0.01f); // not yet a 60th of a second
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(system.update(0.01f));
    EXPECT_EQ(std::vector<int>({1, 2}), log);
    system.remove(first);
    // After removal only the second counter is updated; exactly 1/60 s is enough for one step.
    system.update(1.0f / 60);
    EXPECT_EQ(std::vector<int>({1, 2, 2}), log);
}

/*
 * Tests Attack, a monster's close-range sweep along the camera's look: where the sweep ends, how
 * the cooldown blocks a second attack, which characters count as a target, and whether the attack
 * clip plays. The fixture puts a blind monster at the origin, hangs a camera at eye height looking
 * along +z and builds the Attack from the monster's data, the physics system and that camera.
 * Survivors are loaded straight ahead at a given distance and settled before each sweep, and wait
 * feeds coolDown in ticks of 1/60 s.
 */
#include <cmath>
#include <ostream>

#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <gtest/gtest.h>

#include "engine/world/animations/Animation.h"
#include "engine/world/old_entities/Object.h"
#include "game/characters/MonsterFixture.h"
#include "game/characters/monsters/Attack.h"

using tolvek::Attack;

namespace
{

const float EYE_HEIGHT = 1.6f;
// The character type loaded as the survivor; the attack reports the same number as its target's
// id.
const int SURVIVOR = 2;

class AttackFixture : public fixtures::MonsterFixture
{
protected:
    void SetUp() override
    {
        MonsterFixture::SetUp();
        monster = makeMonster(tolvek::Monster::BLIND);
        monster->getActor()->moveTo(algebra::Vector3d(0, 1, 0), -1);
        eyes = engine->getSceneManager()->getRootSceneNode()->createChildSceneNode();
        camera = engine->getSceneManager()->createCamera("attack_test_eyes");
        eyes->attachObject(camera);
        eyes->setPosition(0, EYE_HEIGHT, 0);
        look(Ogre::Vector3::UNIT_Z);
        // Built only after the camera is placed and turned, since the attack is given that camera.
        attack = boost::make_shared<Attack>(monster->getData(), "attack", engine->getPhysicsSystem(), camera);
    }

    void TearDown() override
    {
        // The attack is released before the camera it was given is destroyed.
        attack.reset();
        engine->getSceneManager()->destroyCamera(camera);
        MonsterFixture::TearDown();
    }

    void look(const Ogre::Vector3& direction) { eyes->setDirection(direction, Ogre::Node::TS_WORLD); }

    // A survivor standing with its feet on y = 0 at that distance ahead.
    boost::shared_ptr<old_entities::Actor> survivorAhead(float distance, int mask = 0)
    {
        const boost::shared_ptr<old_entities::Actor> actor = tolvek::loadCharacterEntity(SURVIVOR);
        actor->moveTo(algebra::Vector3d(0, 1, distance), -1);
        actor->setMask(mask);
        settle();
        return actor;
    }

    // Counts down as the player's 60 Hz tick does.
    void wait(float seconds)
    {
        // lround turns 0.8 s into 48 ticks and 0.7 s into 42, so float error cannot drop a tick.
        for (int tick = 0; tick < static_cast<int>(std::lround(seconds * 60)); ++tick)
            attack->coolDown(1.0f / 60);
    }

    boost::shared_ptr<fixtures::TestMonster> monster;
    Ogre::SceneNode* eyes = nullptr;
    Ogre::Camera* camera = nullptr;
    boost::shared_ptr<Attack> attack;
};

struct SweepEndCase
{
    const char* name;
    Ogre::Vector3 look;
    float lengthAlongLook;
};

// Rows show by name in the test list.
void PrintTo(const SweepEndCase& row, std::ostream* out)
{
    *out << row.name;
}

// Sixty degrees in radians.
const float DOWN_60 = static_cast<float>(M_PI) / 3;

// The Level row sets the reach at 1.4. Sixty degrees down leaves a horizontal part of cos 60 =
// 0.5, so the sweep doubles to 2.8. Past eighty degrees the horizontal part is taken as
// MIN_HORIZONTAL_LOOK, and a straight-up look gets the same length.
const SweepEndCase sweepEndCases[] = {
    {"Level", Ogre::Vector3::UNIT_Z, 1.4f},
    {"SixtyDegreesDownDoubles", Ogre::Vector3(0, -std::sin(DOWN_60), std::cos(DOWN_60)), 2.8f},
    {"SteeperThanEightyIsSweptAsEighty", Ogre::Vector3(0, -0.999f, 0.0447f), 1.4f / Attack::MIN_HORIZONTAL_LOOK},
    {"StraightUpStaysFinite", Ogre::Vector3::UNIT_Y, 1.4f / Attack::MIN_HORIZONTAL_LOOK},
};

class SweepEnd : public AttackFixture, public ::testing::WithParamInterface<SweepEndCase>
{
};

struct TimingCase
{
    const char* name;
    float secondsApart;
    bool secondSweeps;
};

// Rows show by name in the test list.
void PrintTo(const TimingCase& row, std::ostream* out)
{
    *out << row.name;
}

const TimingCase timingCases[] = {
    {"HalfASecondApartSweepsOnce", 0.5f, false},
    {"EightTenthsApartSweepsTwice", 0.8f, true},
};

class AttackTiming : public AttackFixture, public ::testing::WithParamInterface<TimingCase>
{
};

} // namespace

// The look's horizontal part always covers the reach; a steep look reaches
// farther, up to the eighty-degree limit, and never becomes infinite.
TEST_P(SweepEnd, ReachesAlongTheLook)
{
    const SweepEndCase& row = GetParam();
    look(row.look);
    const Ogre::Vector3 from(0, EYE_HEIGHT, 0);
    const Ogre::Vector3 end = Attack::sweepEnd(from, camera->getDerivedDirection(), Attack::REACH);
    EXPECT_TRUE(std::isfinite(end.x) && std::isfinite(end.y) && std::isfinite(end.z));
    EXPECT_NEAR(row.lengthAlongLook, (end - from).length(), 1e-3f);
    // 1.4 / cos 80 is about 8.06, so 8.07 bounds every sweep.
    EXPECT_LE((end - from).length(), 8.07f);
}

INSTANTIATE_TEST_SUITE_P(Rows, SweepEnd, ::testing::ValuesIn(sweepEndCases),
                         [](const ::testing::TestParamInfo<SweepEndCase>& info) { return info.param.name; });

TEST_P(AttackTiming, AnAttackInTheCooldownDoesNothing)
{
    const TimingCase& row = GetParam();
    // One unit ahead is inside the reach, so the first sweep finds the survivor.
    const boost::shared_ptr<old_entities::Actor> survivor = survivorAhead(1.0f);
    EXPECT_TRUE(attack->perform());
    EXPECT_EQ(SURVIVOR, attack->getTargetId());

    // Out of reach now: only a second sweep forgets the survivor.
    survivor->moveTo(algebra::Vector3d(0, 1, 5), -1);
    settle();
    // At 0.5 s the cooldown is still running, so perform returns false and the old target stays.
    // At 0.8 s it is over, and the second sweep finds nobody and sets the id to -1.
    wait(row.secondsApart);
    EXPECT_EQ(row.secondSweeps, attack->perform());
    EXPECT_EQ(row.secondSweeps ? -1 : SURVIVOR, attack->getTargetId());
}

INSTANTIATE_TEST_SUITE_P(Rows, AttackTiming, ::testing::ValuesIn(timingCases),
                         [](const ::testing::TestParamInfo<TimingCase>& info) { return info.param.name; });

TEST_F(AttackFixture, TheCooldownEndsReady)
{
    attack->perform();
    EXPECT_FLOAT_EQ(Attack::COOLDOWN, attack->getCooldown());
    wait(0.7f);
    EXPECT_FALSE(attack->isReady());
    wait(0.1f);
    // The cooldown starts at COOLDOWN, is still running after 42 ticks and reads exactly READY
    // after 48.
    EXPECT_FLOAT_EQ(Attack::READY, attack->getCooldown());
    EXPECT_TRUE(attack->isReady());
}

TEST_F(AttackFixture, OnlyALivingCharacterInReachIsATarget)
{
    // 2.2 ahead is beyond the 1.4 reach.
    const boost::shared_ptr<old_entities::Actor> far = survivorAhead(2.2f);
    attack->perform();
    EXPECT_EQ(nullptr, attack->getTarget());

    // A full second clears the cooldown so the second perform really sweeps.
    wait(1);
    // This body is within reach but carries DEAD_MASK, so it must be skipped.
    const boost::shared_ptr<old_entities::Actor> body = survivorAhead(1.0f, Attack::DEAD_MASK);
    attack->perform();
    EXPECT_EQ(nullptr, attack->getTarget());
}

TEST_F(AttackFixture, AWallOrADoorInBetweenShieldsTheSurvivor)
{
    const boost::shared_ptr<old_entities::Actor> survivor = survivorAhead(1.2f);
    const boost::shared_ptr<old_entities::Object> wall = entities->createObject("monsters_wall", "Default", nullptr);
    // The wall stands halfway between the monster and the survivor at 1.2.
    wall->moveTo(algebra::Vector3d(0, 1, 0.6f), -1);
    settle();
    attack->perform();
    EXPECT_EQ(nullptr, attack->getTarget());
    // With no target the id reads -1.
    EXPECT_EQ(-1, attack->getTargetId());
}

TEST_F(AttackFixture, ATargetRemovedSinceTheSweepReadsAsNone)
{
    const boost::shared_ptr<old_entities::Actor> survivor = survivorAhead(1.0f);
    attack->perform();
    ASSERT_EQ(survivor.get(), attack->getTarget());
    survivor->destroy();
    // After the actor is destroyed, the attack must not hand back its pointer.
    EXPECT_EQ(nullptr, attack->getTarget());
}

TEST_F(AttackFixture, TheAttackPlaysItsClip)
{
    attack->perform();
    // The clip is checked on the monster's own actor.
    EXPECT_TRUE(monster->getActor()->getAnimation("attack")->isQueued());
}

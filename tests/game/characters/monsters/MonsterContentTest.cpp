/*
 * Loads each shipped monster type, 4 to 7, from the game data and checks its content. Each must
 * have mask 0, a camera bone in front of the body, its named movement clips looping, and an attack
 * clip that plays once, cannot be interrupted and lasts no longer than the row's limit. Each row
 * lists its loops and its attack clip, and with() builds the loop lists by appending the shared
 * walk clips.
 */
#include <ostream>
#include <string>
#include <vector>

#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreSkeletonInstance.h>
#include <gtest/gtest.h>

#include "engine/world/animations/Animation.h"
#include "engine/world/core/Core.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "game/characters/CharacterLoader.h"
#include "harness/GameDataEngine.h"
#include "harness/RenderHarness.h"

namespace
{

struct MonsterContent
{
    int type;
    // Clips that must exist on the actor and loop.
    std::vector<std::string> loops;
    std::string attack;
    // The cooldown in clip time: the attack must have ended by then.
    float attackLimit;
};

// Rows show by name in the test list.
void PrintTo(const MonsterContent& row, std::ostream* out)
{
    *out << "type " << row.type;
}

const std::vector<std::string> WALKS = {"walking", "walk45Right", "walk45Left", "walkStrafeRight", "walkStrafeLeft"};

// first is taken by value, so the caller's list is copied and then extended.
std::vector<std::string> with(std::vector<std::string> first, const std::vector<std::string>& more)
{
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// Only type 6 has the extra idle and the five run clips; type 5's attack clip is attack01, and
// type 7 has the shortest limit, 0.75.
const MonsterContent contents[] = {
    {4, with({"idle"}, WALKS), "attack", 3.0f},
    {5, with({"idle"}, WALKS), "attack01", 1.5f},
    {6,
     with(with({"idle", "berserkerIdle"}, WALKS), {"run", "run45Right", "run45Left", "runStrafeRight", "runStrafeLeft"}),
     "attack", 1.5f},
    {7, with({"idle"}, WALKS), "attack", 0.75f},
};

// The shipped monsters only: no test scripts stand in front of them.
class MonsterContentTest : public ::testing::TestWithParam<MonsterContent>
{
protected:
    void SetUp() override
    {
        // Starts the engine on the game data in the setup folder before each row.
        harness::startWithGameData(*engine, setup);
    }

    void TearDown() override
    {
        // All objects are destroyed before the engine shuts down.
        old_entities::EntitySystem::getInstance()->destroyAllObjects();
        engine->shutdown();
    }

    harness::SetupFolder setup;
    const boost::shared_ptr<core::Core> engine = core::Core::getInstance();
};

} // namespace

TEST_P(MonsterContentTest, EachKindHasItsEyesItsLoopingMovesAndAOneShotAttackWithinTheCooldown)
{
    const MonsterContent& row = GetParam();
    const boost::shared_ptr<old_entities::Actor> actor = tolvek::loadCharacterEntity(row.type);
    EXPECT_EQ(0, actor->getMask());
    // Asserted so that the position read on the next line never goes through a null bone.
    ASSERT_NE(nullptr, actor->getBone("bn_camera"));
    // The eyes look along the body's +z.
    EXPECT_GT(actor->getBone("bn_camera")->getPosition().z, 0);

    for (const std::string& name : row.loops)
    {
        const boost::shared_ptr<animations::Animation> loop = actor->getAnimation(name);
        ASSERT_TRUE(loop) << name;
        EXPECT_TRUE(actor->getOgreEntity()->getAnimationState(name)->getLoop()) << name;
    }
    const boost::shared_ptr<animations::Animation> attack = actor->getAnimation(row.attack);
    ASSERT_TRUE(attack);
    const Ogre::AnimationState* clip = actor->getOgreEntity()->getAnimationState(row.attack);
    EXPECT_FALSE(clip->getLoop());
    // An attack that cannot be interrupted plays to its end, which is why its length must fit
    // within the limit.
    EXPECT_FALSE(attack->isInterruptible());
    EXPECT_LE(clip->getLength(), row.attackLimit);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MonsterContentTest, ::testing::ValuesIn(contents),
                         [](const ::testing::TestParamInfo<MonsterContent>& info) {
                             return "Type" + std::to_string(info.param.type);
                         });

// Where and when the Statue player's traps make clones.

#include <deque>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "characters/MonsterDoubles.h"
#include "engine/core/entities/Entity.h"
#include "game/characters/statue/CloneParts.h"
#include "game/characters/statue/StatueCloneSpawner.h"
#include "game/characters/statue/StatueClonesSystem.h"
#include "game/characters/statue/StatueMessages.h"
#include "game/characters/statue/StatueModes.h"
#include "game/characters/statue/StatuePhysicsComponent.h"
#include "game/protocol/SpawnStatueClone.h"
#include "game/protocol/SpawnStatueCloneRequest.h"

namespace
{

using namespace tolvek;
using monster_doubles::FakeLink;

// Hands out the draws a test lists, in order.
struct ListedDraws
{
    // Both functions ignore the ranges they are given and pop the next listed value, so a test
    // must list at least as many values of each kind as the spawner draws.
    SpawnDraws draws()
    {
        return {[this](float, float) {
                    const float next = floats.front();
                    floats.pop_front();
                    return next;
                },
                [this](int, int) {
                    const int next = ints.front();
                    ints.pop_front();
                    return next;
                }};
    }
    std::deque<float> floats;
    std::deque<int> ints;
};

class StatueCloneSpawnerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Components go in before initialise, which runs once both are attached.
        entity->addComponent(boost::make_shared<StatuePhysicsComponent>(nullptr));
        entity->addComponent(spawner);
        entity->initialise();
    }

    // The message is handled only when the entity updates, so arming queues it and then updates.
    void arm()
    {
        entity->addMessage(boost::make_shared<TrapArmedMessage>());
        entity->update(0.05f);
    }

    boost::shared_ptr<FakeLink> link = boost::make_shared<FakeLink>();
    // The factory gives each clone a fake figure, and the witness check always reports a clear
    // view.
    boost::shared_ptr<StatueClonesSystem> clones = boost::make_shared<StatueClonesSystem>(
        link,
        [](const algebra::Vector3d&, const algebra::Quaternion&, float) {
            auto clone = boost::make_shared<entities::Entity>();
            clone->addComponent(
                boost::make_shared<CloneObjectComponent>(boost::make_shared<monster_doubles::FakeFigure>()));
            clone->initialise();
            return clone;
        },
        [](const CloneWitness&, const algebra::Vector3d&, const btCollisionObject*) { return true; });
    ListedDraws listed;
    // The draw functions capture listed, which is declared before the spawner and so outlives it.
    // The position function always answers (2, 0, 0).
    boost::shared_ptr<StatueCloneSpawner> spawner =
        boost::make_shared<StatueCloneSpawner>(clones, listed.draws(), [] { return algebra::Vector3d(2, 0, 0); });
    boost::shared_ptr<entities::Entity> entity = boost::make_shared<entities::Entity>();
};

TEST_F(StatueCloneSpawnerTest, EverySecondTrapMakesOneCloneInARandomPose)
{
    // The direction is drawn as r1 and then r2, giving (r2, 0, r1): the first clone draws 0.5 and
    // 0 and faces +z, and the second draws 1 and 1. Poses come from the ints, 300 for the first
    // clone and 0 for the second.
    listed.floats = {0.5f, 0, 1, 1};
    listed.ints = {300, 0};
    arm();
    EXPECT_TRUE(link->sent.empty());
    arm();
    ASSERT_EQ(1u, link->sentOf<SpawnStatueClone>().size());
    auto spawned = link->sentOf<SpawnStatueClone>()[0];
    EXPECT_EQ(algebra::Vector3d(2, 0, 0), spawned->position);
    EXPECT_FLOAT_EQ(300 * StatueCloneSpawner::POSE_STEP, spawned->pose);
    // Faces (r2, 0, r1): along +z here.
    const algebra::Vector3d facing = spawned->orientation * algebra::Vector3d::UNIT_Z;
    EXPECT_NEAR(1.0f, facing.getZ(), 1e-5f);
    // A spawn resets the armed count to zero.
    EXPECT_EQ(0, spawner->getArmedTraps());
    arm();
    arm();
    EXPECT_FLOAT_EQ(0, link->sentOf<SpawnStatueClone>()[1]->pose);
}

TEST_F(StatueCloneSpawnerTest, AZeroDirectionIsDrawnAgain)
{
    // The first pair gives (0, 0, 0), which is drawn again. The second pair gives (0, 0, -1), so
    // the clone faces -z and all four floats are used up.
    listed.floats = {0, 0, -1, 0};
    listed.ints = {1};
    arm();
    arm();
    auto spawned = link->sentOf<SpawnStatueClone>().at(0);
    const algebra::Vector3d facing = spawned->orientation * algebra::Vector3d::UNIT_Z;
    EXPECT_NEAR(-1.0f, facing.getZ(), 1e-5f);
    EXPECT_TRUE(listed.floats.empty());
}

TEST_F(StatueCloneSpawnerTest, TheTrapperModeStartsTheCountAgain)
{
    arm();
    // Entering the Trapper mode restarts the count, so the next trap is counted as the first again
    // and nothing is sent.
    entity->addMessage(boost::make_shared<StateChangedMessage>(TRAPPER));
    entity->update(0.05f);
    arm();
    EXPECT_TRUE(link->sent.empty());
    EXPECT_EQ(1, spawner->getArmedTraps());
}

TEST_F(StatueCloneSpawnerTest, AClientsCloneIsAskedOfTheHost)
{
    link->host = false;
    listed.floats = {1, 0};
    listed.ints = {5};
    arm();
    arm();
    // The client only asks; no clone is built until the host answers with an id.
    EXPECT_EQ(1u, link->sentOf<SpawnStatueCloneRequest>().size());
    EXPECT_TRUE(clones->getCloneIds().empty());
}

struct PlaceCase
{
    const char* name;
    float fraction;
    float expectedDistance;
};

class SpawnPositionTest : public ::testing::TestWithParam<PlaceCase>
{
};

TEST_P(SpawnPositionTest, ACloneStandsOneToFourUnitsAwayWithNothingBetween)
{
    ListedDraws listed;
    for (int i = 0; i < 50; ++i)
    {
        listed.floats.push_back(0);
        listed.floats.push_back(1);
    }
    int sweeps = 0;
    const algebra::Vector3d statue(10, 0, 10);
    // Every sweep starts 0.1 above the statue, runs 4 units long and returns the row's fraction.
    // The rows give 4 * fraction as the distance: 1 gives 4, 0.5 gives 2 and 0.25 gives 1. Below a
    // quarter, all 50 listed draw pairs are spent.
    const algebra::Vector3d place = findSpawnPosition(
        statue,
        [&](const algebra::Vector3d& from, const algebra::Vector3d& to) {
            ++sweeps;
            EXPECT_FLOAT_EQ(0.1f, from.getY());
            EXPECT_FLOAT_EQ(4.0f, (to - from).length());
            return GetParam().fraction;
        },
        listed.draws());
    EXPECT_NEAR(GetParam().expectedDistance, (place - statue).length(), 1e-5f);
    // The sweep is raised, but the chosen place stays at ground height.
    EXPECT_FLOAT_EQ(0, place.getY());
    EXPECT_EQ(GetParam().fraction >= 0.25f ? 1 : 50, sweeps);
}

INSTANTIATE_TEST_SUITE_P(Sweeps, SpawnPositionTest,
                         ::testing::Values(PlaceCase{"Clear", 1, 4}, PlaceCase{"HalfWay", 0.5f, 2},
                                           PlaceCase{"OneUnit", 0.25f, 1}, PlaceCase{"WalledIn", 0.2f, 1},
                                           PlaceCase{"BlockedAtOnce", 0, 0}),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

} // namespace

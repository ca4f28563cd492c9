// Laying a stage out from its file and a seed.

#include <string>

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <gtest/gtest.h>

#include "engine/core/parser/ScriptText.h"
#include "game/rules/StageDump.h"
#include "rules/StageFixture.h"

namespace
{

// Stage fixture with a shortcut that looks scene objects up by name in the loaded stage.
class PopulationTest : public fixtures::StageFixture
{
protected:
    boost::shared_ptr<old_entities::Object> sceneObject(const std::string& name)
    {
        return stage->getScene()->getObject(name);
    }
};

TEST_F(PopulationTest, TheFileIsReadIntoTheRecord)
{
    boost::shared_ptr<tolvek::StageData> data = stageData();
    EXPECT_EQ("rules_fixture", data->name);
    // A file that names no tuning of its own takes the plain stage's.
    EXPECT_EQ(80, data->batteryThreshold);
    EXPECT_FALSE(data->blackLakeWoods);
    // Five groups were read. The one at index 2 holds two objects and the first of them has mask
    // 38; the one at index 3 is empty.
    EXPECT_EQ(5u, data->groups.size());
    EXPECT_EQ(2u, data->groups.at(2)->size());
    EXPECT_TRUE(data->groups.at(3)->empty());
    EXPECT_EQ(38, data->groups.at(2)->at(0)->mask);
    EXPECT_EQ(12u, data->spawnPoints.size());
    // Spawn point 2 lists the groups it accepts, each mapped to a value of 2.
    EXPECT_EQ((std::map<int, int>{{0, 2}, {37, 2}}), data->spawnPoints.at(2)->groups);
    EXPECT_EQ(algebra::Quaternion(0, 0, 1, 0), data->spawnPoints.at(2)->orientation);
    ASSERT_EQ(3u, data->randomObjects.size());
    // The last random object has chance 0 and the second has chance 100.
    EXPECT_EQ(0, data->randomObjects.back()->probability);
    EXPECT_EQ(100, (*std::next(data->randomObjects.begin()))->probability);
    // The second locked object has unlocker mask 13, which is the key that opens the boards at
    // mask 2013.
    EXPECT_EQ(13, (*std::next(data->lockedObjects.begin()))->unlockerMask);
    ASSERT_TRUE(data->battery);
    EXPECT_EQ("battery", data->battery->name);
}

// The layouts of two seeds pin the contract between copies. Group 1 takes its
// only point without a draw; group 2 draws among points 2, 2 and 3 (point 2
// a second time because group 1 placed mask 37), then one of its two keys;
// group 3 draws a point and places nothing; group 4 draws nothing; group 5
// may take point 7 only after key 38 was placed. Then one battery draw per
// free point and one draw per random object; the ids start again at 0.
struct Layout
{
    // The seed given to populate.
    int seed;
    // What populate prints to stdout: one line per group it placed.
    const char* lines;
    // The describeStageObjects lines expected after the scene objects that every seed shares.
    const char* objects;
};

// Scene objects listed the same way for every seed. Each line gives the id, the name and the mask,
// then seven numbers for the position and the orientation.
const char* const SCENE_OBJECTS = "0 boards 2013 -3.000000 0.600000 0.000000 1.000000 0.000000 0.000000 0.000000\n"
                                  "1 frame 500 0.000000 1.500000 2.000000 1.000000 0.000000 0.000000 0.000000\n"
                                  "2 front_door 1037 0.000000 1.000000 -3.000000 1.000000 0.000000 0.000000 0.000000\n"
                                  "3 side_drawer 1500 3.000000 0.500000 0.000000 1.000000 0.000000 0.000000 0.000000\n"
                                  "5 vase_kept 0 -1.000000 0.200000 1.000000 1.000000 0.000000 0.000000 0.000000\n"
                                  "6 rules_key 37 1.000000 0.000000 0.000000 1.000000 0.000000 0.000000 0.000000\n";

// Seed 7 puts group 2's object 0 at point 2 and group 5's at point 7, then adds key 41 and two
// batteries. The second seed picks group 2's object 1 and point 8 and adds one battery.
const Layout LAYOUTS[] = {
    {7,
     "\ngroup id = 1 object id = 0 spawn point id = 1\ngroup id = 2 object id = 0 spawn point id = 2"
     "\ngroup id = 5 object id = 0 spawn point id = 7",
     "7 rules_key 38 2.000000 0.000000 0.000000 0.000000 0.000000 1.000000 0.000000\n"
     "8 rules_key 41 7.000000 0.000000 0.000000 1.000000 0.000000 0.000000 0.000000\n"
     "9 battery 502 4.000000 0.000000 0.000000 1.000000 0.000000 0.000000 0.000000\n"
     "10 battery 502 8.000000 0.000000 0.000000 1.000000 0.000000 0.000000 0.000000\n"},
    {20240611,
     "\ngroup id = 1 object id = 0 spawn point id = 1\ngroup id = 2 object id = 1 spawn point id = 2"
     "\ngroup id = 5 object id = 0 spawn point id = 8",
     "7 rules_key 39 2.000000 0.000000 0.000000 0.000000 0.000000 1.000000 0.000000\n"
     "8 rules_key 41 8.000000 0.000000 0.000000 1.000000 0.000000 0.000000 0.000000\n"
     "9 battery 502 3.000000 0.000000 0.000000 1.000000 0.000000 0.000000 0.000000\n"}};

TEST_F(PopulationTest, OneSeedGivesTheSameLayoutEveryTime)
{
    for (const Layout& expected : LAYOUTS)
    {
        // Populating twice with one seed must print and build the same thing both times, so the
        // object ids restart each time.
        for (int round = 0; round < 2; ++round)
        {
            // populate reports each group placement on stdout, which is captured here and compared
            // with the layout's lines.
            testing::internal::CaptureStdout();
            populate(expected.seed);
            EXPECT_EQ(expected.lines, testing::internal::GetCapturedStdout()) << expected.seed;
            EXPECT_EQ(std::string(SCENE_OBJECTS) + expected.objects, tolvek::describeStageObjects(*stage))
                << expected.seed;
        }
    }
}

TEST_F(PopulationTest, MasksGoOnTheLiveObjectsOnly)
{
    populate(7);
    std::set<int> keyMasks;
    // Collects the masks of the live key objects only, not the shared entry data.
    for (const auto& object : stage->getObjects())
        if (stage->getEntryName(object->getId()) == "rules_key")
            keyMasks.insert(object->getMask());
    EXPECT_TRUE(keyMasks.count(37));
    EXPECT_GE(keyMasks.size(), 2u);
    // The entry data keeps its own masks (0 for the key, 1000 for the door), so placing a key
    // changes only the live objects' masks.
    EXPECT_EQ(0, entities->getObjectData("rules_key")->mask);
    EXPECT_EQ(1000, entities->getObjectData("rules_door")->mask);

    // A second load of the same stage locks the door with the same key again.
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_EQ(1037, sceneObject("front_door")->getMask());
        EXPECT_TRUE(sceneObject("front_door")->isStatic());
        EXPECT_EQ(2013, sceneObject("boards")->getMask());
        EXPECT_EQ(1500, sceneObject("side_drawer")->getMask());
        EXPECT_FALSE(sceneObject("side_drawer")->isStatic());
        // The checks run once before and once after a second populate(7).
        populate(7);
    }
}

TEST_F(PopulationTest, RandomObjectsGoByTheirChance)
{
    populate(3);
    // Under seed 3 the vase is destroyed and also dropped from the entities.
    EXPECT_TRUE(sceneObject("vase_gone")->isDestroyed());
    EXPECT_FALSE(entities->getObject(sceneObject("vase_gone")->getId()));
    EXPECT_FALSE(sceneObject("vase_kept")->isDestroyed());
}

TEST_F(PopulationTest, DoorsAndDrawersGetJointsThatClearTakesAway)
{
    populate(11);
    // Only the door and the drawer get joints; the boards get none.
    EXPECT_EQ(2, stage->getJointCount());
    EXPECT_EQ(jointsBefore + 2, world()->getNumConstraints());
    boost::shared_ptr<btRigidBody> door = sceneObject("front_door")->getRigidBody();
    boost::shared_ptr<btRigidBody> drawer = sceneObject("side_drawer")->getRigidBody();
    EXPECT_EQ(1, door->getNumConstraintRefs());
    EXPECT_EQ(0, sceneObject("boards")->getRigidBody()->getNumConstraintRefs());
    EXPECT_FLOAT_EQ(0.95f, door->getLinearDamping());

    // A drawer taken out of the world keeps its joint's reference until the stage lets go.
    sceneObject("side_drawer")->disablePhysics();
    stage->clear();
    EXPECT_EQ(jointsBefore, world()->getNumConstraints());
    EXPECT_EQ(0, door->getNumConstraintRefs());
    EXPECT_EQ(0, drawer->getNumConstraintRefs());
    EXPECT_TRUE(stage->getObjects().empty());
}

TEST_F(PopulationTest, TheStateListsMovedMovableObjectsAndDestroyedIds)
{
    populate(5);
    EXPECT_TRUE(stage->makeState()->objects.empty());
    boost::shared_ptr<old_entities::Object> drawer = sceneObject("side_drawer");
    // Moving the drawer by 0.3 along z makes it show up in the state.
    drawer->moveTo(algebra::Vector3d(3, 0.5f, 0.3f), -1);
    const int key = stage->getObjects().front()->getId();
    stage->destroyObject(key);
    // An id that is not in the stage is not added to the destroyed list.
    stage->destroyObject(9999);
    boost::shared_ptr<tolvek::StageState> state = stage->makeState();
    ASSERT_EQ(1u, state->objects.size());
    EXPECT_EQ(drawer->getId(), state->objects.front()->id);
    EXPECT_FLOAT_EQ(0.3f, state->objects.front()->position.z);
    EXPECT_EQ((std::list<std::int32_t>{key}), state->destroyedObjects);
    EXPECT_FALSE(entities->getObject(key));
}

TEST_F(PopulationTest, AMalformedStageFailsTheBuild)
{
    tolvek::StageBuilder builder(engine->getParseTreeFactory(), sceneBuilder);
    auto build = [&](const std::string& text) { builder.build(scriptTree(text)->children.front()); };
    // A stage that names only its scene builds without error.
    EXPECT_NO_THROW(build("stage bare { scene rules_fixture }"));
    // A spawn point name with no dot throws std::runtime_error, while names like p.1 are accepted.
    EXPECT_THROW(build("stage nodot { scene rules_fixture object_spawn_points { point point12 { "
                       "vector position { x 0 y 0 z 0 } orientation identity_quaternion } } }"),
                 std::runtime_error);
    EXPECT_ANY_THROW(build("stage noscene { }"));
    // Builds that throw here: a stage without a scene, an object without a type, and a spawn point
    // without a position.
    EXPECT_ANY_THROW(build("stage notype { scene rules_fixture groups { group 1 { objects { object { mask 3 } } } } }"));
    EXPECT_ANY_THROW(build("stage noposition { scene rules_fixture object_spawn_points { point p.1 { "
                           "orientation identity_quaternion } } }"));
}

} // namespace

// The test tree's stages: the shipped ones keep their ids and the test stages
// come after them, laid out the way the match runs rely on.

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "app/LayoutRectangles.h"
#include "app/ProgramRun.h"

namespace
{

namespace fs = boost::filesystem;

const fs::path SHIPPED(OMBRIX_GAME_DATA);
const fs::path TESTING(OMBRIX_TEST_GAME_DATA);

// Stage files in byte order, the menu's own left out: a stage's id is its place.
std::vector<std::string> stageFiles(const fs::path& data)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(data / "Resources" / "Stages"))
        if (entry.path().extension() == ".stage" && entry.path().filename() != "menu_background.stage")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Pose
{
    float x = 0, z = 0;
    float yawDegrees = 0;
};

const std::string NUMBER = "(-?[0-9.e+-]+)";
const std::string POSITION = "vector position \\{ x " + NUMBER + " y " + NUMBER + " z " + NUMBER + " \\}";
const std::string ORIENTATION = "quaternion orientation \\{ w " + NUMBER + " x 0 y " + NUMBER + " z 0 \\}";

Pose poseOf(const std::smatch& match, std::size_t first)
{
    Pose pose;
    pose.x = std::stof(match[first]);
    pose.z = std::stof(match[first + 2]);
    const float w = std::stof(match[first + 3]);
    const float y = std::stof(match[first + 4]);
    pose.yawDegrees = 2 * std::atan2(y, w) * 180 / 3.14159265f;
    return pose;
}

struct Scene
{
    std::map<int, Pose> spawns;
    std::map<std::string, std::vector<Pose>> objectsByEntry;
};

Scene readScene(const std::string& stage)
{
    const std::string text =
        program_test::readFile(TESTING / "Resources" / "Scenes" / "Stages" / (stage + ".scene"));
    Scene scene;
    const std::regex spawn("spawn ([0-9]) \\{ " + POSITION + " " + ORIENTATION);
    for (std::sregex_iterator it(text.begin(), text.end(), spawn), end; it != end; ++it)
        scene.spawns[std::stoi((*it)[1])] = poseOf(*it, 2);
    const std::regex object("object [a-z_0-9]+ \\{ entry ([a-z_]+) " + POSITION + " " + ORIENTATION);
    for (std::sregex_iterator it(text.begin(), text.end(), object), end; it != end; ++it)
        scene.objectsByEntry[(*it)[1]].push_back(poseOf(*it, 2));
    return scene;
}

// How far along its facing a point lies from a pose, and how far beside it.
float ahead(const Pose& from, float x, float z)
{
    const float yaw = from.yawDegrees * 3.14159265f / 180;
    return (x - from.x) * std::sin(yaw) + (z - from.z) * std::cos(yaw);
}
float beside(const Pose& from, float x, float z)
{
    const float yaw = from.yawDegrees * 3.14159265f / 180;
    return (x - from.x) * std::cos(yaw) - (z - from.z) * std::sin(yaw);
}

TEST(TestStageDataTest, ShippedStagesKeepTheirIdsAndTheTestStagesFollow)
{
    const std::vector<std::string> shipped = stageFiles(SHIPPED);
    const std::vector<std::string> testing = stageFiles(TESTING);
    ASSERT_FALSE(shipped.empty());
    ASSERT_EQ(shipped.size() + 4, testing.size());
    EXPECT_TRUE(std::equal(shipped.begin(), shipped.end(), testing.begin()));
    EXPECT_EQ("Zz_Test_Play.stage", testing[shipped.size()]);
    EXPECT_EQ("Zz_Test_Soak.stage", testing[shipped.size() + 1]);
    EXPECT_EQ("Zz_Test_Vault.stage", testing[shipped.size() + 2]);
    EXPECT_EQ("Zz_Test_Watch.stage", testing[shipped.size() + 3]);

    // The shipped game lists no test stage; the test tree's window lists every stage.
    const std::string shippedLayout = (SHIPPED / "GUI" / "StageSelection.layout").string();
    const std::string testingLayout = (TESTING / "GUI" / "StageSelection.layout").string();
    EXPECT_THROW(program_test::widgetRectangle(shippedLayout, "Stage" + std::to_string(shipped.size()) + "Checkbox"),
                 std::exception);
    for (std::size_t id = 0; id < testing.size(); ++id)
        EXPECT_NO_THROW(program_test::widgetRectangle(testingLayout, "Stage" + std::to_string(id) + "Checkbox"));
    const std::string text = program_test::readFile(testingLayout);
    EXPECT_NE(std::string::npos, text.find("name=\"Stage" + std::to_string(shipped.size()) +
                                           "NameTextbox\">\n            <Property key=\"Caption\" value=\"Zz Test Play\""));
}

TEST(TestStageDataTest, PlayStageLinesTheSurvivorsUpBeforeTheExitWithTheMonsterBeside)
{
    Scene scene = readScene("Zz_Test_Play");
    ASSERT_EQ(7u, scene.spawns.size());
    // The lane's exit, and the one behind the door beside survivor 0.
    ASSERT_EQ(2u, scene.objectsByEntry.at("stage_exit").size());
    ASSERT_EQ(1u, scene.objectsByEntry.at("stage_door").size());
    const Pose exit = scene.objectsByEntry.at("stage_exit").front();
    const Pose& door = scene.objectsByEntry.at("stage_door").front();
    EXPECT_NEAR(0, ahead(scene.spawns.at(0), door.x, door.z), 0.01f);
    EXPECT_NEAR(2, std::fabs(beside(scene.spawns.at(0), door.x, door.z)), 0.01f);
    for (int survivor = 0; survivor < 4; ++survivor)
    {
        SCOPED_TRACE(survivor);
        const Pose& spawn = scene.spawns.at(survivor);
        // Straight ahead, 3 first in line and 0 nearest.
        EXPECT_NEAR(0, beside(spawn, exit.x, exit.z), 0.01f);
        EXPECT_NEAR(8 + 2 * survivor, ahead(spawn, exit.x, exit.z), 0.01f);
    }
    const Pose& monster = scene.spawns.at(4);
    const Pose& first = scene.spawns.at(0);
    EXPECT_NEAR(0, beside(monster, first.x, first.z), 0.01f);
    EXPECT_NEAR(6, ahead(monster, first.x, first.z), 0.01f);

    const std::size_t traps = scene.objectsByEntry["trap_box"].size() + scene.objectsByEntry["trap_doll"].size();
    EXPECT_EQ(32u, traps);
}

// The Statue's stage: its victim two units straight ahead, and two rings of 16
// traps around it, at 1.0 and 1.4 units, facing it, open only behind it.
TEST(TestStageDataTest, StatueStageRingsTheMonsterWithTrapsFacingItOpenBehind)
{
    Scene scene = readScene("Zz_Test_Watch");
    ASSERT_EQ(7u, scene.spawns.size());
    const Pose& monster = scene.spawns.at(4);
    const Pose& victim = scene.spawns.at(0);
    EXPECT_NEAR(0, beside(monster, victim.x, victim.z), 0.01f);
    EXPECT_NEAR(2, ahead(monster, victim.x, victim.z), 0.01f);

    EXPECT_EQ(0u, scene.objectsByEntry["trap_doll"].size());
    const std::vector<Pose>& traps = scene.objectsByEntry["trap_box"];
    ASSERT_EQ(32u, traps.size());
    for (std::size_t index = 0; index < traps.size(); ++index)
    {
        SCOPED_TRACE(index);
        const Pose& trap = traps[index];
        const float front = ahead(monster, trap.x, trap.z);
        const float side = beside(monster, trap.x, trap.z);
        EXPECT_NEAR(index < 16 ? 1.0f : 1.4f, std::hypot(front, side), 0.01f);
        // Within 120 degrees of the monster's facing either way.
        EXPECT_GE(front / std::hypot(front, side), std::cos(120.01f * 3.14159265f / 180));
        // Facing the monster: its yaw turns +z from the trap towards the spawn point.
        EXPECT_NEAR(0, beside(trap, monster.x, monster.z), 0.01f);
        EXPECT_GT(ahead(trap, monster.x, monster.z), 0);
    }
}

TEST(TestStageDataTest, SoakStageStartsSurvivorZeroInsideTheExit)
{
    const Scene scene = readScene("Zz_Test_Soak");
    ASSERT_EQ(7u, scene.spawns.size());
    ASSERT_EQ(1u, scene.objectsByEntry.at("stage_exit").size());
    const Pose exit = scene.objectsByEntry.at("stage_exit").front();
    EXPECT_NEAR(exit.x, scene.spawns.at(0).x, 0.01f);
    EXPECT_NEAR(exit.z, scene.spawns.at(0).z, 0.01f);
}

} // namespace

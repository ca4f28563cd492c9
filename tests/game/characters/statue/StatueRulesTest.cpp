// The Statue's numbers: clips by walk, the state interval, the phase-out key's
// window and the stage tables.

#include <gtest/gtest.h>

#include "game/characters/statue/StatueRules.h"

namespace statue_rules_test
{

using namespace tolvek::statue_rules;


struct WalkCase
{
    float forward;
    float strafe;
    const char* clip;
};

class StatueClipTest : public ::testing::TestWithParam<WalkCase>
{
};

TEST_P(StatueClipTest, TheWalkShowsItsClip)
{
    EXPECT_EQ(GetParam().clip, animationFor(GetParam().forward, GetParam().strafe));
}

INSTANTIATE_TEST_SUITE_P(Walks, StatueClipTest,
                         ::testing::Values(WalkCase{1, 0, "walking"}, WalkCase{1, -1, "walk45Right"},
                                           WalkCase{1, 1, "walk45Left"}, WalkCase{-0.5f, 0, "walking"},
                                           WalkCase{-1, 1, "walk45Right"}, WalkCase{-1, -1, "walk45Left"},
                                           WalkCase{0, 1, "walkStrafeLeft"}, WalkCase{0, -1, "walkStrafeRight"},
                                           WalkCase{0, 0, "idle"}, WalkCase{0.00005f, -0.00005f, "idle"}));

TEST(StatueIntervalTest, RisesFromNothingToTwoSecondsAtTwentyUnits)
{
    EXPECT_FLOAT_EQ(0, stateIntervalFor(0));
    EXPECT_NEAR(0.75f, stateIntervalFor(10), 0.01f);
    EXPECT_NEAR(2.0f, stateIntervalFor(19.999f), 0.001f);
    EXPECT_FLOAT_EQ(2.0f, stateIntervalFor(20));
    EXPECT_FLOAT_EQ(2.0f, stateIntervalFor(500));
}

struct PhaseOutCase
{
    float elapsed;
    float last;
    bool allowed;
};

class PhaseOutTest : public ::testing::TestWithParam<PhaseOutCase>
{
};

TEST_P(PhaseOutTest, TheKeyWorksFirstAnyTimeThenNineSecondsApartAndNeverInTheLastFour)
{
    EXPECT_EQ(GetParam().allowed, canPhaseOut(GetParam().elapsed, GetParam().last, 30));
}

INSTANTIATE_TEST_SUITE_P(Cases, PhaseOutTest,
                         ::testing::Values(PhaseOutCase{0.5f, 0, true}, PhaseOutCase{25.9f, 0, true},
                                           PhaseOutCase{26, 0, false}, PhaseOutCase{12, 3, true},
                                           PhaseOutCase{11.9f, 3, false}, PhaseOutCase{27, 17, false},
                                           PhaseOutCase{25, 16, true}));

struct StageCase
{
    const char* stage;
    bool blackLakeWoods;
    float firstShare;
    float trapperShare;
    int clones;
    Speeds speeds;
};

class StatueStageTest : public ::testing::TestWithParam<StageCase>
{
};

TEST_P(StatueStageTest, TheStageTunesTrapsClonesAndSpeeds)
{
    const StageCase& row = GetParam();
    EXPECT_FLOAT_EQ(row.firstShare, firstTrapShare(row.stage));
    EXPECT_FLOAT_EQ(row.trapperShare, trapperTrapShare(row.stage));
    EXPECT_EQ(row.clones, cloneLimit(row.blackLakeWoods));
    const Speeds speeds = speedsFor(row.blackLakeWoods, row.stage);
    EXPECT_FLOAT_EQ(row.speeds.seeker, speeds.seeker);
    EXPECT_FLOAT_EQ(row.speeds.transform, speeds.transform);
    EXPECT_FLOAT_EQ(row.speeds.destroyer, speeds.destroyer);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, StatueStageTest,
    ::testing::Values(StageCase{"Black_Lake_Woods", true, 0.5f, 0.7f, 16, {1.0769231f, 0.61538464f, 0.84615386f}},
                      StageCase{"Factory", false, 0.6f, 0.8f, 8, {1.0909091f, 0.72727275f, 0.92727274f}},
                      StageCase{"Warehouse", false, 0.25f, 0.45f, 8, {1.1764706f, 0.78431374f, 1.0f}},
                      StageCase{"Rose_Crimson_Hotel", false, 0.3f, 0.3f, 8, {1.1764706f, 0.78431374f, 1.0f}},
                      StageCase{"Pog_Champ_Hotel", false, 0.35f, 0.3f, 8, {1.1764706f, 0.78431374f, 1.0f}},
                      StageCase{"factory", false, 0.5f, 0.7f, 8, {1.1764706f, 0.78431374f, 1.0f}}));

} // namespace statue_rules_test

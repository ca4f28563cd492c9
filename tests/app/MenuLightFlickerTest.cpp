// The menu spotlight's flicker under scripted draws: when it rolls, which
// rolls start a fade, how long a fade lasts, and that the level stays in
// [0, 1] and comes back to fully lit.

#include <cmath>
#include <deque>
#include <ostream>
#include <vector>

#include <boost/random/mersenne_twister.hpp>
#include <boost/random/uniform_int_distribution.hpp>
#include <boost/random/uniform_real_distribution.hpp>
#include <gtest/gtest.h>

#include "app/tolvek/MenuLightFlicker.h"

namespace
{

using tolvek::MenuLightFlicker;

// Hands out the scripted rolls in turn, then the fallback; notes each roll.
struct ScriptedDraws
{
    std::deque<int> rolls;
    std::deque<float> extras;
    int fallbackRoll = MenuLightFlicker::ROLL_SIDES; // never starts a fade
    int rollCount = 0;

    void install(MenuLightFlicker& flicker)
    {
        flicker.setRandom(
            [this](float min, float max) {
                EXPECT_EQ(0.0f, min);
                EXPECT_EQ(MenuLightFlicker::EXTRA_DURATION, max);
                const float extra = extras.empty() ? 0.0f : extras.front();
                if (!extras.empty())
                    extras.pop_front();
                return extra;
            },
            [this](int min, int max) {
                EXPECT_EQ(1, min);
                EXPECT_EQ(MenuLightFlicker::ROLL_SIDES, max);
                ++rollCount;
                const int roll = rolls.empty() ? fallbackRoll : rolls.front();
                if (!rolls.empty())
                    rolls.pop_front();
                return roll;
            });
    }
};

// Steps of 0.04 s keep the 0.1 s comparisons clear of rounding.
const float STEP = 0.04f;

// Steps until the flicker starts a fade; -1 when none starts within the limit.
int stepsUntilFade(MenuLightFlicker& flicker, int limit = 100)
{
    for (int step = 1; step <= limit; ++step)
    {
        flicker.update(STEP);
        if (flicker.isActive())
            return step;
    }
    return -1;
}

// Steps the running fade takes to end, each one reporting a change.
int stepsUntilFadeEnds(MenuLightFlicker& flicker, float elapsed)
{
    int steps = 0;
    while (flicker.isActive() && steps < 1000)
    {
        EXPECT_TRUE(flicker.update(elapsed));
        ++steps;
    }
    return steps;
}

TEST(MenuLightFlickerTest, StartsLitAndRollsOnlyOnceBothTimersPassATenthOfASecond)
{
    MenuLightFlicker flicker;
    ScriptedDraws draws;
    draws.install(flicker);
    EXPECT_EQ(1.0f, flicker.getLevel());
    EXPECT_TRUE(flicker.isLightOn());

    // 0.04, 0.08: no roll; 0.12: the first; then every third step.
    std::vector<int> rollsAfterStep;
    for (int step = 0; step < 9; ++step)
    {
        EXPECT_FALSE(flicker.update(STEP));
        rollsAfterStep.push_back(draws.rollCount);
    }
    EXPECT_EQ((std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 3}), rollsAfterStep);
    EXPECT_EQ(1.0f, flicker.getLevel());
}

struct ChanceCase
{
    bool startDark;
    int roll;
    bool fades;
};

void PrintTo(const ChanceCase& row, std::ostream* out)
{
    *out << (row.startDark ? "dark" : "lit") << ", roll " << row.roll;
}

class MenuLightFlickerChanceTest : public ::testing::TestWithParam<ChanceCase>
{
};

TEST_P(MenuLightFlickerChanceTest, OneRollInTenDimsTheLitLightAndFourInTenLightTheDarkOne)
{
    const ChanceCase& row = GetParam();
    MenuLightFlicker flicker;
    ScriptedDraws draws;
    draws.install(flicker);
    if (row.startDark)
    {
        draws.rolls = {1};
        ASSERT_EQ(3, stepsUntilFade(flicker));
        stepsUntilFadeEnds(flicker, STEP);
        ASSERT_FALSE(flicker.isLightOn());
    }
    draws.rolls = {row.roll};
    const int rollsBefore = draws.rollCount;
    // The quiet timer restarted when the fade ended: the next roll is the third step.
    const int fadeStep = stepsUntilFade(flicker, 3);
    EXPECT_EQ(rollsBefore + 1, draws.rollCount);
    EXPECT_EQ(row.fades ? 3 : -1, fadeStep);
}

INSTANTIATE_TEST_SUITE_P(Rolls, MenuLightFlickerChanceTest,
                         ::testing::Values(ChanceCase{false, 1, true}, ChanceCase{false, 2, false},
                                           ChanceCase{false, 10, false}, ChanceCase{true, 1, true},
                                           ChanceCase{true, 4, true}, ChanceCase{true, 5, false},
                                           ChanceCase{true, 10, false}));

struct DurationCase
{
    float extra;   // the drawn part of the fade's length
    float elapsed; // one update's time
};

void PrintTo(const DurationCase& row, std::ostream* out)
{
    *out << "0.05 + " << row.extra << " s in steps of " << row.elapsed << " s";
}

class MenuLightFlickerDurationTest : public ::testing::TestWithParam<DurationCase>
{
};

TEST_P(MenuLightFlickerDurationTest, AFadeLastsFiveHundredthsPlusTheDrawAndCrossesTheWholeRange)
{
    const DurationCase& row = GetParam();
    MenuLightFlicker flicker;
    ScriptedDraws draws;
    draws.install(flicker);
    draws.rolls = {1, 1};
    draws.extras = {row.extra, row.extra};
    const float duration = MenuLightFlicker::MIN_DURATION + row.extra;
    const float exactSteps = duration / row.elapsed;

    for (bool fadingOut : {true, false})
    {
        ASSERT_GT(stepsUntilFade(flicker), 0);
        const int steps = stepsUntilFadeEnds(flicker, row.elapsed);
        EXPECT_GE(steps, std::floor(exactSteps)) << (fadingOut ? "out" : "in");
        EXPECT_LE(steps, std::ceil(exactSteps) + 1) << (fadingOut ? "out" : "in");
        EXPECT_EQ(fadingOut ? 0.0f : 1.0f, flicker.getLevel());
        EXPECT_EQ(!fadingOut, flicker.isLightOn());
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, MenuLightFlickerDurationTest,
                         ::testing::Values(DurationCase{0.0f, 1.0f / 30}, DurationCase{0.1f, 1.0f / 30},
                                           DurationCase{0.05f, 0.01f}, DurationCase{0.02f, 0.5f}));

TEST(MenuLightFlickerTest, RandomRunsStayWithinTheRangeAndEndFullyLit)
{
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u})
    {
        boost::random::mt19937 generator(seed);
        MenuLightFlicker flicker;
        flicker.setRandom(
            [&](float min, float max) { return boost::random::uniform_real_distribution<float>(min, max)(generator); },
            [&](int min, int max) { return boost::random::uniform_int_distribution<int>(min, max)(generator); });
        boost::random::uniform_real_distribution<float> frame(0.001f, 0.2f);
        int changes = 0;
        bool wentDark = false;
        for (int step = 0; step < 3000; ++step)
        {
            changes += flicker.update(frame(generator)) ? 1 : 0;
            ASSERT_GE(flicker.getLevel(), 0.0f) << "seed " << seed << " step " << step;
            ASSERT_LE(flicker.getLevel(), 1.0f) << "seed " << seed << " step " << step;
            wentDark = wentDark || !flicker.isLightOn();
        }
        EXPECT_GT(changes, 0) << "seed " << seed;
        EXPECT_TRUE(wentDark) << "seed " << seed;

        // Rolls of 4 light a dark light and leave a lit one alone.
        flicker.setRandom([](float, float) { return 0.0f; }, [](int, int) { return 4; });
        for (int step = 0; step < 100; ++step)
            flicker.update(1.0f / 30);
        EXPECT_EQ(1.0f, flicker.getLevel()) << "seed " << seed;
        EXPECT_TRUE(flicker.isLightOn()) << "seed " << seed;
        EXPECT_FALSE(flicker.isActive()) << "seed " << seed;
    }
}

} // namespace

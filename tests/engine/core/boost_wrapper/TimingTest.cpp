/*
 * Times sleep against steady_clock to check how fractions and units are handled, checks that a
 * Timer stands still until restart, and checks the ranges of the random helpers. sleptMilliseconds
 * returns the wall time of one sleep in milliseconds.
 */
#include <chrono>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/boost_wrapper/Random.h"
#include "engine/core/boost_wrapper/Sleep.h"
#include "engine/core/boost_wrapper/Timer.h"

namespace
{

double sleptMilliseconds(float value, boost_wrapper::TimeUnit unit)
{
    const auto start = std::chrono::steady_clock::now();
    boost_wrapper::sleep(value, unit);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// A sleep lasts at least its whole units. A loaded machine may oversleep by
// any amount, so what the cut-off fraction saves is checked only where it is
// most of a second.
TEST(Sleep, TruncatesToWholeUnits)
{
    // 16.667 ms sleeps at least its 16 whole milliseconds.
    EXPECT_GE(sleptMilliseconds(16.667f, boost_wrapper::MILLISECONDS), 16.0);
    // 3000 µs is 3 ms.
    EXPECT_GE(sleptMilliseconds(3000, boost_wrapper::MICROSECONDS), 3.0);
    // 99 is none of the named units.
    EXPECT_GE(sleptMilliseconds(5, 99), 5.0) << "unknown unit counts as milliseconds";
    const double seconds = sleptMilliseconds(1.95f, boost_wrapper::SECONDS);
    EXPECT_GE(seconds, 1000.0);
    // 1.95 s truncates to 1 s, so a full 1950 ms would mean the fraction was slept.
    EXPECT_LT(seconds, 1950.0) << "the 0.95 s fraction is not slept";
}

TEST(Sleep, SubUnitAndNegativeValuesReturnAtOnce)
{
    // Each would take most of a second if slept.
    EXPECT_LT(sleptMilliseconds(0.95f, boost_wrapper::SECONDS), 950.0);
    EXPECT_LT(sleptMilliseconds(-950, boost_wrapper::MILLISECONDS), 950.0);
    EXPECT_LT(sleptMilliseconds(-0.95f, boost_wrapper::SECONDS), 950.0);
}

TEST(Timer, StandsStillUntilRestartedThenRuns)
{
    boost_wrapper::Timer timer;
    // A timer that was never restarted reads the same before and after a 20 ms sleep.
    const float before = timer.elapsed(boost_wrapper::MILLISECONDS);
    boost_wrapper::sleep(20, boost_wrapper::MILLISECONDS);
    EXPECT_EQ(timer.elapsed(boost_wrapper::MILLISECONDS), before) << "a new timer stands still";

    timer.restart();
    boost_wrapper::sleep(20, boost_wrapper::MILLISECONDS);
    const float seconds = timer.elapsed(boost_wrapper::SECONDS);
    const float milliseconds = timer.elapsed(boost_wrapper::MILLISECONDS);
    EXPECT_GE(seconds, 0.02f);
    // Milliseconds are read after seconds, and time kept passing in between.
    EXPECT_GE(milliseconds, seconds * 1000) << "read later, so not less";
}

TEST(Random, DegenerateRangesReturnMin)
{
    // A range only 0.00005 wide still returns min, as does a max below min.
    EXPECT_EQ(boost_wrapper::randomFloat(1, 1.00005f), 1.0f);
    EXPECT_EQ(boost_wrapper::randomFloat(5, 2), 5.0f);
    EXPECT_EQ(boost_wrapper::randomInt(3, 3), 3);
    EXPECT_EQ(boost_wrapper::randomInt(9, 2), 9);
}

TEST(Random, RangesAreRespectedAndIntegerEndsIncluded)
{
    std::set<int> seen;
    // Four values over 400 draws make missing one very unlikely, so the check that both ends
    // appear is practical.
    for (int i = 0; i < 400; ++i)
    {
        const int value = boost_wrapper::randomInt(0, 3);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 3);
        seen.insert(value);
        const float real = boost_wrapper::randomFloat(-1, 1);
        ASSERT_GE(real, -1.0f);
        // For floats the upper end is excluded.
        ASSERT_LT(real, 1.0f);
    }
    EXPECT_EQ(seen.size(), 4u);
}

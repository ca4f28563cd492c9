/*
 * Checks the numeric building blocks of the characters. An exponential curve is evaluated and
 * clamped between its two end points, and its constructor rejects bad arguments. Energy stays
 * within range and refuses out-of-range or NaN values. Stamina's full drain and refill are checked
 * against seconds of fixed 1/30 s ticks.
 */
#include <cmath>
#include <limits>
#include <stdexcept>
#include <gtest/gtest.h>

#include "game/characters/Energy.h"
#include "game/characters/Interpolator.h"
#include "game/characters/survivors/Stamina.h"

namespace
{

TEST(ExponentialInterpolator, TheFlashlightCurve)
{
    const tolvek::ExponentialInterpolator curve(0, 0, 1, 1, 10.0f);
    const struct
    {
        float level;
        float brightness;
    } rows[] = {{0, 0}, {1, 1}, {0.05f, 0.3935f}, {0.1f, 0.632f}, {0.5f, 0.993f}, {-1, 0}, {2, 1}};
    for (const auto& row : rows)
        EXPECT_NEAR(row.brightness, curve.evaluate(row.level), 0.001f) << row.level;
}

TEST(ExponentialInterpolator, AFlatRangeOrZeroExponentIsRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Both ends at x = 1 make the range flat.
    EXPECT_THROW(tolvek::ExponentialInterpolator(1, 0, 1, 1, 10), std::invalid_argument);
    EXPECT_THROW(tolvek::ExponentialInterpolator(0, 0, 1, 1, 0), std::invalid_argument);
    EXPECT_THROW(tolvek::ExponentialInterpolator(0, 0, nan, 1, 10), std::invalid_argument);
    EXPECT_THROW(tolvek::ExponentialInterpolator(0, 0, 1, 1, nan), std::invalid_argument);
    // A falling curve is fine: clamped between its two ends.
    EXPECT_NEAR(1, tolvek::ExponentialInterpolator(0, 1, 1, 0, 10).evaluate(-5), 1e-6f);
}

TEST(Energy, EveryChangeStaysInRangeAndNetworkValuesAreChecked)
{
    // The energy starts at 0 with a maximum of 8, so losing more leaves it at 0 and adding 100
    // stops at 8.
    tolvek::Energy energy(8, 0.04f, 0.04f, 0);
    energy.loseFor(10);
    EXPECT_EQ(0, energy.getCurrent());
    energy.add(100);
    EXPECT_EQ(8, energy.getCurrent());
    EXPECT_TRUE(energy.isFull());
    for (float bad : {-0.5f, 8.5f, std::numeric_limits<float>::quiet_NaN()})
    {
        try
        {
            // Each bad value must throw and leave the current value at 8.
            energy.setCurrent(bad);
            ADD_FAILURE() << bad;
        }
        catch (const std::out_of_range& error)
        {
            EXPECT_STREQ("Trying to set a value out of range in class Energy.", error.what());
        }
        EXPECT_EQ(8, energy.getCurrent());
    }
    energy.setCurrent(3);
    // At 0.04 per unit, 25 units add 1, taking 3 to 4.
    energy.gainFor(25);
    EXPECT_NEAR(4, energy.getCurrent(), 1e-5f);
    // Clamping NaN leaves the stored value unchanged.
    energy.clampCurrent(std::numeric_limits<float>::quiet_NaN());
    EXPECT_NEAR(4, energy.getCurrent(), 1e-5f);
    EXPECT_THROW(tolvek::Energy(-1, 0, 0, 0), std::invalid_argument);
}

TEST(Stamina, FullLastsEightSecondsAndRefillsToTheStartMarkInSix)
{
    tolvek::Stamina stamina;
    EXPECT_TRUE(stamina.canStart());
    // 240 ticks of 1/30 s drain it: full lasts 8 s.
    for (int tick = 0; tick < 8 * 30; ++tick)
        stamina.drain(1.0f / 30);
    EXPECT_TRUE(stamina.isEmpty());
    // 177 ticks, about 5.9 s, are not enough to reach the start mark.
    for (int tick = 0; tick < 6 * 30 - 3; ++tick)
        stamina.regenerate(1.0f / 30);
    EXPECT_FALSE(stamina.canStart());
    for (int tick = 0; tick < 3; ++tick)
        stamina.regenerate(1.0f / 30);
    // After 180 ticks, 6 s, the level is at 2.0, the level at which canStart turns true.
    EXPECT_NEAR(2.0f, stamina.getCurrent(), 1e-3f);
}

} // namespace

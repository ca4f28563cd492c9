/*
 * Pins utils::Randomizer's integer draws to fixed sequences and to boost's
 * uniform_int_distribution over an mt19937 with the same seed. It also covers empty and reversed
 * ranges, both ends of a range, and Permutation's flag operations. draw() builds a fresh
 * randomizer for each call so every sequence starts from its seed.
 */
#include <limits>
#include <vector>

#include <boost/random/mersenne_twister.hpp>
#include <boost/random/uniform_int_distribution.hpp>
#include <gtest/gtest.h>

#include "engine/core/utils/Permutation.h"
#include "engine/core/utils/Randomizer.h"

namespace
{

std::vector<int> draw(int seed, int min, int max, int count)
{
    utils::Randomizer randomizer(seed);
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(randomizer.randomInt(min, max));
    return values;
}

} // namespace

// Values worked out independently from the Mersenne twister's definition and the
// bucket algorithm: every copy of the game must draw these for these seeds.
TEST(Randomizer, DrawsTheGoldenSequences)
{
    struct Case
    {
        int seed, min, max;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {42, 0, 99, {37, 79, 95, 18, 73, 77, 59, 59}},
        {12345, -5, 5, {5, 4, -2, -4, -3, -5, -3, 4}},
        {-1, 0, 1000000, {97654, 111631, 912588, 562820}},
        {7, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
         {-1819742033, -1171069756, 1202242073}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(draw(c.seed, c.min, c.max, static_cast<int>(c.expected.size())), c.expected)
            << "seed " << c.seed;
}

TEST(Randomizer, MatchesBoostsDistributionOverManyRanges)
{
    utils::Randomizer randomizer(2024);
    boost::random::mt19937 generator(2024u);
    for (int i = 0; i < 2000; ++i)
    {
        // min runs from -18 to 18 and each range holds at least two values; for i = 1, min is -17
        // and max is 7903.
        const int min = (i % 37) - 18;
        const int max = min + 1 + (i * 7919) % 100000;
        boost::random::uniform_int_distribution<int> distribution(min, max);
        ASSERT_EQ(randomizer.randomInt(min, max), distribution(generator)) << i;
    }
}

TEST(Randomizer, EmptyRangeReturnsMinWithoutAdvancing)
{
    utils::Randomizer a(99), b(99);
    EXPECT_EQ(a.randomInt(5, 5), 5);
    EXPECT_EQ(a.randomInt(7, 3), 7);
    // Neither call above consumed a value, since a's next draw equals b's first.
    EXPECT_EQ(a.randomInt(0, 1000), b.randomInt(0, 1000));
}

TEST(Randomizer, IncludesBothEnds)
{
    utils::Randomizer randomizer(1);
    int seen[2] = {0, 0};
    for (int i = 0; i < 200; ++i)
        ++seen[randomizer.randomInt(0, 1)];
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
}

TEST(Permutation, FlagOperations)
{
    utils::Permutation flags(0b0110);
    EXPECT_TRUE(flags.has(0b0011)); // any common flag
    // 0b0110 and 0b1001 share no bit.
    EXPECT_FALSE(flags.has(0b1001));
    // An empty permutation shares no bit with anything, so has is false.
    EXPECT_FALSE(flags.has(utils::Permutation()));

    flags.remove(0b1000);
    // Removing a bit that is not set changes nothing.
    EXPECT_EQ(flags.getValue(), 0b0110);
    flags.remove(0b0010);
    flags.add(0b1001);
    // 0b0110 without 0b0010 is 0b0100, and adding 0b1001 gives 0b1101.
    EXPECT_EQ(flags, utils::Permutation(0b1101));
}

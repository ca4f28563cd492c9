#pragma once

#include <cstdint>

#include <boost/random/mersenne_twister.hpp>

namespace utils
{

// Seeded generator: every copy of the game that builds one from the same seed
// draws the same numbers, as long as it draws in the same order.
class Randomizer
{
public:
    explicit Randomizer(int seed);
    virtual ~Randomizer() = default;

    // A number in [min, max], both ends included; max <= min returns min and
    // leaves the sequence where it was.
    int randomInt(int min, int max);

    int getSeed() const { return seed; }

private:
    std::int32_t seed;
    boost::random::mt19937 generator;
};

} // namespace utils

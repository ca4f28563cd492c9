#include "engine/core/utils/Randomizer.h"

#include <boost/random/uniform_int_distribution.hpp>

namespace utils
{

Randomizer::Randomizer(int seed) : seed(seed), generator(static_cast<std::uint32_t>(seed))
{
}

int Randomizer::randomInt(int min, int max)
{
    if (max <= min)
        return min;
    // Boost's distribution, never std's: its draws are fixed across platforms.
    boost::random::uniform_int_distribution<int> distribution(min, max);
    return distribution(generator);
}

} // namespace utils

#include "engine/core/boost_wrapper/Random.h"

#include <mutex>

#include <boost/random/random_device.hpp>
#include <boost/random/uniform_int_distribution.hpp>
#include <boost/random/uniform_real_distribution.hpp>

namespace boost_wrapper
{

namespace
{

// The random device is not thread-safe; the UDP peer's start-up and the main
// thread may draw at the same time.
std::mutex& sourceMutex()
{
    static std::mutex mutex;
    return mutex;
}

boost::random::random_device& source()
{
    static boost::random::random_device device;
    return device;
}

} // namespace

float randomFloat(float min, float max)
{
    if (max - min < 0.0001f)
        return min;
    boost::random::uniform_real_distribution<float> distribution(min, max);
    std::lock_guard<std::mutex> lock(sourceMutex());
    return distribution(source());
}

int randomInt(int min, int max)
{
    if (min >= max)
        return min;
    boost::random::uniform_int_distribution<int> distribution(min, max);
    std::lock_guard<std::mutex> lock(sourceMutex());
    return distribution(source());
}

} // namespace boost_wrapper

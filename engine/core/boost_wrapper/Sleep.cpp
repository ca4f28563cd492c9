/*
 * Blocks the calling thread for a whole number of time units. The value is cut to an int32 count,
 * and a count of zero or less returns at once. Nanoseconds go straight to a relative sleep_for.
 * Any other unit is turned into nanoseconds and slept until a deadline on the steady clock.
 */
#include "engine/core/boost_wrapper/Sleep.h"

#include <cstdint>

#include <boost/chrono.hpp>
#include <boost/thread/thread.hpp>

namespace boost_wrapper
{

namespace
{

// Nanoseconds per unit; any code that is not microseconds or seconds falls to the millisecond
// factor.
std::int64_t nanosecondsPerUnit(TimeUnit unit)
{
    switch (unit)
    {
    case MICROSECONDS:
        return 1000;
    case SECONDS:
        return 1000000000;
    default:
        return 1000000;
    }
}

} // namespace

void sleep(float value, TimeUnit unit)
{
    // Truncation toward zero: 2.9 seconds gives a count of 2, and 0.5 of any unit gives 0.
    const std::int32_t count = static_cast<std::int32_t>(value);
    if (count <= 0)
        return;
    if (unit == NANOSECONDS)
    {
        boost::this_thread::sleep_for(boost::chrono::nanoseconds(count));
        return;
    }
    // The int32 count is promoted to int64 before it is multiplied, so 2 seconds becomes 2 *
    // 1000000000 ns without overflow.
    const auto deadline = boost::chrono::steady_clock::now() +
                          boost::chrono::nanoseconds(count * nanosecondsPerUnit(unit));
    boost::this_thread::sleep_until(deadline);
}

} // namespace boost_wrapper

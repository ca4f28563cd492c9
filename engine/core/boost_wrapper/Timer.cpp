/*
 * Wraps a boost cpu_timer and reports only its wall time, scaled to the unit asked for.
 */
#include "engine/core/boost_wrapper/Timer.h"

namespace boost_wrapper
{

Timer::Timer()
{
    // A cpu_timer starts running when it is built; stopping it here keeps elapsed near 0 until
    // restart.
    timer.stop();
}

void Timer::restart()
{
    timer.start();
}

float Timer::elapsed(TimeUnit unit) const
{
    // Wall time in nanoseconds. For example, 16000000 ns read as milliseconds gives 16.
    const float nanoseconds = static_cast<float>(timer.elapsed().wall);
    switch (unit)
    {
    case NANOSECONDS:
        return nanoseconds;
    case MICROSECONDS:
        return nanoseconds * 0.001f;
    case SECONDS:
        return nanoseconds * 0.000000001f;
    default:
        return nanoseconds * 0.000001f;
    }
}

} // namespace boost_wrapper

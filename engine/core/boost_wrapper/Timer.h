#pragma once

#include <boost/timer/timer.hpp>

#include "engine/core/boost_wrapper/TimeUnit.h"

namespace boost_wrapper
{

// Wall-clock stopwatch. A new timer stands still at (effectively) 0 until restart.
class Timer
{
public:
    Timer();
    virtual ~Timer() = default;

    void restart();
    float elapsed(TimeUnit unit) const;

private:
    boost::timer::cpu_timer timer;
};

} // namespace boost_wrapper

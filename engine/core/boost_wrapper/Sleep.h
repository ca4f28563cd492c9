#pragma once

#include "engine/core/boost_wrapper/TimeUnit.h"

namespace boost_wrapper
{

// Blocks the calling thread for whole units: the value is truncated toward zero,
// so 16.667 ms sleeps 16 ms and 0.9 ms returns at once.
void sleep(float value, TimeUnit unit);

} // namespace boost_wrapper

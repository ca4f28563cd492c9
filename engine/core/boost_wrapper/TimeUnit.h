#pragma once

namespace boost_wrapper
{

// Unit of a time value; any other code counts as milliseconds.
typedef int TimeUnit;

const TimeUnit NANOSECONDS = 0;
const TimeUnit MICROSECONDS = 1;
const TimeUnit MILLISECONDS = 2;
const TimeUnit SECONDS = 3;

} // namespace boost_wrapper

#pragma once

#include <cstddef>

namespace audio
{

// Sound sources alive in the process, for telling whether a game left some behind.
std::size_t liveSoundSourceCount();

} // namespace audio

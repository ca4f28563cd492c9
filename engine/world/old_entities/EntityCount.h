#pragma once

#include <cstddef>

namespace old_entities
{

// Objects and actors alive in the process, for telling whether a game left
// some behind.
std::size_t liveEntityCount();

} // namespace old_entities

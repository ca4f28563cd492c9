#pragma once

#include <cstddef>
#include <string>

namespace boost_wrapper
{

// Largest inflated size accepted by default: one TCP packet's payload.
const std::size_t DEFAULT_DECOMPRESS_LIMIT = 16 * 1024 * 1024;
// Largest inflated size of a datagram or a Steam packet's payload.
const std::size_t DATAGRAM_DECOMPRESS_LIMIT = 1024 * 1024;

// Each thread keeps its deflate states and one inflate state for these two, set
// up on first use and reset for every call; a call writes what a fresh state
// writes.

// zlib stream of the input at the given level (callers use 9), appended to output.
// False when deflate did not reach the stream's end.
bool compress(const std::string& input, std::string& output, int level);

// Inflates a zlib stream into output. False for corrupt or truncated input, and
// for a stream that would inflate past limit bytes (it may come from a peer);
// output then holds what was decoded before the fault.
bool decompress(const std::string& input, std::string& output,
                std::size_t limit = DEFAULT_DECOMPRESS_LIMIT);

} // namespace boost_wrapper

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wire_test
{

// One fuzz input: the first byte modulo 16 says how many read sizes follow
// (none: one byte per read), each byte one read of 1 to 64 bytes, used in
// turn; the rest is the master server's stream. The stream is read as the TCP
// connection reads it, once in one read and once in those reads. False when
// the two give different packet texts or a different close verdict, or when a
// text is not a piece of the stream. Shared by the fuzzer and the test that
// replays its seeds.
bool tcpFramesAgree(const std::uint8_t* data, std::size_t size);

// Streams of real packets, of the legal odd texts and of broken frames, each
// with a few ways of cutting it into reads.
std::vector<std::string> tcpFrameSeeds();

} // namespace wire_test

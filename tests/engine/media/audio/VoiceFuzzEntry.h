#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace voice_test
{

// One fuzz input. With bit 0 of the first byte clear, the rest is a voice
// chunk's archive, read as a receiver reads it; with it set, the rest is a
// chunk laid out plainly: a byte holding the frame count, a byte for each
// frame's size, then the data. A chunk that reads is decoded twice by one
// decoder, as a speaker's stream is. Shared by the fuzzer and the test that
// replays its seeds.
int fuzzVoice(const std::uint8_t* data, std::size_t size);

// Encoded voice, noise and silence in both forms, and chunks that must be refused.
std::vector<std::string> voiceSeeds();

} // namespace voice_test

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wire_test
{

// One fuzz input: the first byte picks the packet kind (even: plain UDP, odd:
// TCP), the rest is the packet text. A text that parses is rebuilt into the
// record its label names, as a receiver would. Shared by the fuzzer and the
// test that replays its seeds.
int fuzzPacket(const std::uint8_t* data, std::size_t size);

// A valid packet of every transport record and of the test records, in both kinds.
std::vector<std::string> packetSeeds();

} // namespace wire_test

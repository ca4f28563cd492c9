#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wire_test
{

// One fuzz input. The first byte picks what the rest is: with bit 1 set, a
// byte that picks a record and then that record's archive, deflated here into
// a datagram; otherwise a packet text, of a TCP packet when bit 0 is set and of
// a plain UDP packet when not. A packet that parses is rebuilt into the record
// its label names, as a receiver would. Shared by the fuzzer and the
// test that replays its seeds.
int fuzzPacket(const std::uint8_t* data, std::size_t size);

// A valid packet of every transport record and of the test records, in both kinds.
std::vector<std::string> packetSeeds();

} // namespace wire_test

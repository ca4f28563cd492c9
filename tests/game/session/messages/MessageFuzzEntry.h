#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace message_fuzz
{

// One fuzz input: a byte that picks a record class of the catalogue, a byte
// that picks what the checks may assume of the game, then archive bytes.
// Whatever reads as that record is checked, built into a packet and rebuilt
// from it; the rebuilt record must write the same bytes as the first, else a
// std::logic_error is thrown. Shared by the fuzzer and the test that replays
// its seeds.
int fuzzMessage(const std::uint8_t* data, std::size_t size);

// An input for a default record of every class and for records that fill
// their collections and pointers.
std::vector<std::string> messageSeeds();

} // namespace message_fuzz

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wire_test
{

// One fuzz input for the records exchanged with the master server. The first
// byte picks what the rest is, as for fuzzPacket: with bit 1 set, a byte that
// picks a record and then that record's archive, deflated here into a TCP
// packet; otherwise a packet text, of a TCP packet when bit 0 is set and of a
// plain UDP packet when not. A packet that parses is rebuilt into the record
// its label names and used as the client uses it; a record that reads must
// write itself back to bytes that read back the same. Shared by the fuzzer and
// the test that replays its seeds.
int fuzzMasterRecord(const std::uint8_t* data, std::size_t size);

// Every record in both packet kinds and as a bare archive, filled and empty.
std::vector<std::string> masterRecordSeeds();

} // namespace wire_test

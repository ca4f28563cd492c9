#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "harness/SeedDamage.h"

#include "PacketFuzzEntry.h"

namespace packet_fuzz_replay_test
{


void replay(const std::string& input)
{
    wire_test::fuzzPacket(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}


// The fuzzer's seeds, every prefix of them and every bit of them flipped:
// nothing may crash, leak or throw.
TEST(PacketFuzzReplay, SeedsAndTheirDamageAreHandled)
{
    harness::forEachSeedAndDamage(wire_test::packetSeeds(), 1,
                                  [](const std::string& input, const std::string&) {
                                      replay(input);
                                  });
}

} // namespace packet_fuzz_replay_test

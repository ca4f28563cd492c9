#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "harness/SeedDamage.h"

#include "MasterRecordFuzzEntry.h"

namespace master_record_fuzz_replay_test
{


void replay(const std::string& input)
{
    wire_test::fuzzMasterRecord(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}


// The master-record fuzzer's seeds, every prefix of them and every bit of them
// flipped: nothing may crash, leak or throw, and what reads writes back alike.
TEST(MasterRecordFuzzReplay, SeedsAndTheirDamageAreHandled)
{
    harness::forEachSeedAndDamage(wire_test::masterRecordSeeds(), 1,
                                  [](const std::string& input, const std::string&) {
                                      replay(input);
                                  });
}

} // namespace master_record_fuzz_replay_test

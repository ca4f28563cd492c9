#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "MasterRecordFuzzEntry.h"

namespace
{

void replay(const std::string& input)
{
    wire_test::fuzzMasterRecord(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

} // namespace

// The master-record fuzzer's seeds, every prefix of them and every bit of them
// flipped: nothing may crash, leak or throw, and what reads writes back alike.
TEST(MasterRecordFuzzReplay, SeedsAndTheirDamageAreHandled)
{
    for (const std::string& seed : wire_test::masterRecordSeeds())
    {
        for (std::size_t size = 0; size <= seed.size(); ++size)
            replay(seed.substr(0, size));
        for (std::size_t i = 1; i < seed.size(); ++i)
            for (int bit = 0; bit < 8; ++bit)
            {
                std::string damaged = seed;
                damaged[i] = static_cast<char>(damaged[i] ^ (1 << bit));
                replay(damaged);
            }
    }
}

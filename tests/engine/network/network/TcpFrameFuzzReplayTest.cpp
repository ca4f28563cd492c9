#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "harness/SeedDamage.h"

#include "TcpFrameFuzzEntry.h"

namespace
{

bool agree(const std::string& input)
{
    return wire_test::tcpFramesAgree(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

} // namespace

// The fuzzer's seeds, every prefix of them and every bit of them flipped: one
// read and many small ones always cut the stream the same way.
TEST(TcpFrameFuzzReplay, OneReadAndSmallReadsGiveTheSamePackets)
{
    harness::forEachSeedAndDamage(wire_test::tcpFrameSeeds(), 0,
                                  [](const std::string& input, const std::string& description) {
                                      EXPECT_TRUE(agree(input)) << description;
                                  });
}

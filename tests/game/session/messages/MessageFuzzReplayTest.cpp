#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "harness/SeedDamage.h"

#include "MessageFuzzEntry.h"

namespace
{

void replay(const std::string& input)
{
    message_fuzz::fuzzMessage(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

} // namespace

// The fuzzer's seeds, every prefix of them and every bit of their archives
// flipped: nothing may crash, leak, or change on its way through a packet.
TEST(MessageFuzzReplay, SeedsAndTheirDamageAreHandled)
{
    harness::forEachSeedAndDamage(message_fuzz::messageSeeds(), 2,
                                  [](const std::string& input, const std::string& description) {
                                      EXPECT_NO_THROW(replay(input)) << description;
                                  });
}

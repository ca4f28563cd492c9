#include <cstdint>
#include <string>

#include <gtest/gtest.h>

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
    for (const std::string& seed : message_fuzz::messageSeeds())
    {
        for (std::size_t size = 0; size <= seed.size(); ++size)
            EXPECT_NO_THROW(replay(seed.substr(0, size)));
        for (std::size_t i = 2; i < seed.size(); ++i)
            for (int bit = 0; bit < 8; ++bit)
            {
                std::string damaged = seed;
                damaged[i] = static_cast<char>(damaged[i] ^ (1 << bit));
                EXPECT_NO_THROW(replay(damaged)) << "byte " << i << " bit " << bit;
            }
    }
}

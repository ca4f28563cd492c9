#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "PacketFuzzEntry.h"

namespace
{

void replay(const std::string& input)
{
    wire_test::fuzzPacket(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

} // namespace

// The fuzzer's seeds, every prefix of them and every bit of them flipped:
// nothing may crash, leak or throw.
TEST(PacketFuzzReplay, SeedsAndTheirDamageAreHandled)
{
    for (const std::string& seed : wire_test::packetSeeds())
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

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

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
    for (const std::string& seed : wire_test::tcpFrameSeeds())
    {
        for (std::size_t size = 0; size <= seed.size(); ++size)
            EXPECT_TRUE(agree(seed.substr(0, size))) << seed << " cut to " << size;
        for (std::size_t i = 0; i < seed.size(); ++i)
            for (int bit = 0; bit < 8; ++bit)
            {
                std::string damaged = seed;
                damaged[i] = static_cast<char>(damaged[i] ^ (1 << bit));
                EXPECT_TRUE(agree(damaged)) << seed << " with bit " << bit << " of byte " << i << " flipped";
            }
    }
}

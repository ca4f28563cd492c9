#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "VoiceFuzzEntry.h"

namespace
{

void replay(const std::string& input)
{
    voice_test::fuzzVoice(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

} // namespace

// The voice fuzzer's seeds, every prefix of them and every bit of them
// flipped: nothing may crash, leak or throw.
TEST(VoiceFuzzReplay, SeedsAndTheirDamageAreHandled)
{
    for (const std::string& seed : voice_test::voiceSeeds())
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

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "harness/SeedDamage.h"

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
    harness::forEachSeedAndDamage(voice_test::voiceSeeds(), 1,
                                  [](const std::string& input, const std::string&) {
                                      replay(input);
                                  });
}

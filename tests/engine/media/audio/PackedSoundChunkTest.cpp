#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "CountedAllocations.h"
#include "HostileCounts.h"
#include "engine/media/audio/PackedSoundChunk.h"

// A chunk from a peer whose count of frame sizes lies holds no more than a
// small multiple of its bytes: a list node (24 bytes, 32 as glibc's malloc
// counts it) for each 4-byte size.
TEST(PackedSoundChunkTest, ALyingFrameCountHoldsASmallMultipleOfTheBytes)
{
    const std::size_t bytes = 64 * 1024;
    std::size_t most = 0;
    for (const std::string& archive :
         test_support::hostileArchives<audio::PackedSoundChunk>(8, "", std::string(1, '\0'), bytes))
    {
        test_support::readsAs<audio::PackedSoundChunk>(archive);
        test_support::CountedAllocations count;
        test_support::readsAs<audio::PackedSoundChunk>(archive);
        most = std::max(most, count.peakBytes());
    }
    EXPECT_LE(most, 8 * bytes + 4096) << most << " bytes held for " << bytes;
}

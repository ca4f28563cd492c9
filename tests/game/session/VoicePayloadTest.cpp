/*
 * Checks tolvek::isPlayableVoice, the screen that voice frames from peers must pass before
 * decoding. Frames made by our own encoder always pass it. Random frames that pass it decode
 * without console output, while the refused ones make the decoder print. The listed frame sizes
 * must add up to exactly the length of the data. toWire and fromWire carry a packed chunk to and
 * from the wire form that the screen reads.
 */
#include <random>
#include <string>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "engine/media/audio/SoundDecoder.h"
#include "game/session/VoicePayload.h"
#include "game/session/VoiceDoubles.h"

namespace
{

TEST(VoicePayloadTest, OurOwnEncoderMakesOnlyPlayableVoice)
{
    audio::SoundEncoder encoder(16000, 5);
    // Zero hertz gives an all-zero block. 16000 samples make a full second, instead of the tenth
    // of a second that tone gives by default.
    for (float frequency : {0.0f, 120.0f, 440.0f, 3000.0f})
    {
        boost::shared_ptr<audio::PackedSoundChunk> packed = encoder.encode(voice_doubles::tone(frequency, 16000));
        EXPECT_TRUE(tolvek::isPlayableVoice(*tolvek::toWire(*packed))) << frequency;
    }
}

// The codec writes a line to the console for each frame that opens with an
// unknown mode; a peer must not be able to make it do that.
TEST(VoicePayloadTest, RandomFramesThatPassDecodeWithoutAWordAndTheOthersWouldNot)
{
    // The fixed seed 7 makes the same 400 frames on every run, so the counts checked below are
    // repeatable.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    // Lengths start at 1, so each frame has at least one byte for the screen to look at.
    std::uniform_int_distribution<int> length(1, 160);
    audio::SoundDecoder decoder;
    std::string passedOutput;
    std::string refusedOutput;
    int passed = 0;
    for (int i = 0; i < 400; ++i)
    {
        auto packed = boost::make_shared<tolvek::PackedVoice>();
        const int size = length(random);
        for (int b = 0; b < size; ++b)
            packed->data.push_back(static_cast<char>(byte(random)));
        // A single frame spans all the data, so the sizes always fit and only the bytes themselves
        // decide the verdict.
        packed->frameSizes.push_back(size);
        const bool playable = tolvek::isPlayableVoice(*packed);
        passed += playable;
        ::testing::internal::CaptureStderr();
        // Every frame is decoded, refused ones too, and its stderr is added to the buffer that
        // matches the verdict.
        decoder.decode(tolvek::fromWire(*packed));
        (playable ? passedOutput : refusedOutput) += ::testing::internal::GetCapturedStderr();
    }
    // At least 100 of the 400 frames must pass. A screen that refused nearly everything would keep
    // passedOutput empty, but it fails here.
    EXPECT_GT(passed, 100);
    EXPECT_EQ("", passedOutput);
    // Finding "corrupted" in the refused output shows that those frames really would have printed.
    EXPECT_NE(std::string::npos, refusedOutput.find("corrupted"));
}

TEST(VoicePayloadTest, SizesMustFitTheData)
{
    tolvek::PackedVoice packed;
    // No frames and no data pass, since there is nothing to play.
    EXPECT_TRUE(tolvek::isPlayableVoice(packed));
    packed.data = std::string(20, '\x08');
    packed.frameSizes = {10, 10};
    EXPECT_TRUE(tolvek::isPlayableVoice(packed));
    // 10 + 9 = 19 leaves one byte of the 20 unclaimed.
    packed.frameSizes = {10, 9};
    EXPECT_FALSE(tolvek::isPlayableVoice(packed));
    // 10 + 11 = 21 runs past the 20 bytes.
    packed.frameSizes = {10, 11};
    EXPECT_FALSE(tolvek::isPlayableVoice(packed));
    // 20 + 0 = 20 fits the data, yet a frame of size zero is still refused.
    packed.frameSizes = {20, 0};
    EXPECT_FALSE(tolvek::isPlayableVoice(packed));
}

} // namespace

/*
 * Tests the voice path. The recorder's gate keeps or drops captured blocks by their peak level.
 * The encoder and decoder turn blocks sampled 16000 times a second into a list of frame sizes plus
 * packed bytes, and back again. Helpers build a voice-like signal, measure its RMS level, and
 * assemble packed chunks by hand so that the decoder can be fed frame lists that break its limits.
 */
#include <climits>
#include <cmath>
#include <vector>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include "engine/media/audio/SoundDecoder.h"
#include "engine/media/audio/SoundEncoder.h"
#include "engine/media/audio/SoundRecorder.h"

using audio::PackedSoundChunk;
using audio::SoundChunk;

namespace
{

// Stands in for the voice chat: keeps what passes the gate. Capture is never
// started (there is no microphone here); blocks are fed to the gate directly.
class KeepingRecorder : public audio::SoundRecorder
{
public:
    // stop() is the library recorder's own, and it runs before the kept blocks are destroyed.
    ~KeepingRecorder() override { stop(); }

    // Passes the block straight to the library's sample hook, as a capture thread would.
    bool feed(const std::vector<sf::Int16>& block) { return onProcessSamples(block.data(), block.size()); }

    std::vector<boost::shared_ptr<SoundChunk>> kept;

protected:
    bool processSamples(boost::shared_ptr<SoundChunk> chunk) override
    {
        kept.push_back(chunk);
        // Returning true tells the recorder to go on capturing.
        return true;
    }
};

TEST(SoundRecorderTest, GateDropsBlocksBelowTheLevel)
{
    struct Case
    {
        const char* name;
        bool voiceActivation;
        int level;
        std::vector<sf::Int16> block;
        bool passes;
    };
    // A block passes when its largest magnitude reaches the level, so -32768 meets a level of
    // 32768 while 32767 falls short. Without voice activation every block passes, even an empty
    // one.
    const std::vector<Case> cases = {
        {"quiet", true, 1000, {0, 999, -999, 500}, false},
        {"negative peak at the level", true, 1000, {0, -1000, 10}, true},
        {"positive peak at the level", true, 1000, {1000}, true},
        {"lowest sample", true, 32768, {-32768}, true},
        {"highest sample below the level", true, 32768, {32767}, false},
        {"level lowered", true, 200, {0, 250}, true},
        {"silence without voice activation", false, 1000, {0, 0, 0}, true},
        {"empty block without voice activation", false, 1000, {}, true},
        {"empty block with voice activation", true, 1000, {}, false},
    };
    for (const Case& c : cases)
    {
        KeepingRecorder recorder;
        // The defaults are a level of 1000 with voice activation on.
        EXPECT_EQ(1000, recorder.level);
        EXPECT_TRUE(recorder.voiceActivation);
        recorder.voiceActivation = c.voiceActivation;
        recorder.level = c.level;
        EXPECT_TRUE(recorder.feed(c.block)) << c.name;
        ASSERT_EQ(c.passes ? 1u : 0u, recorder.kept.size()) << c.name;
        if (c.passes)
        {
            EXPECT_EQ(SoundChunk(c.block.begin(), c.block.end()), *recorder.kept[0]) << c.name;
        }
    }
}

// A gliding voiced tone, switched on and off at a syllable's pace: the noise
// suppressor would treat a steady tone as background and take it away.
boost::shared_ptr<SoundChunk> voiceLike(std::size_t count, double amplitude = 8000)
{
    boost::shared_ptr<SoundChunk> chunk = boost::make_shared<SoundChunk>(count);
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const double t = i / 16000.0;
        // The phase is summed step by step, so the pitch, gliding 150 ± 40 Hz three times a
        // second, never jumps.
        phase += 2 * M_PI * (150 + 40 * std::sin(2 * M_PI * 3 * t)) / 16000.0;
        // The envelope gives full loudness for half of each quarter-second cycle and a tenth of it
        // for the other half.
        const double envelope = std::sin(2 * M_PI * 4 * t) > 0 ? 1.0 : 0.1;
        (*chunk)[i] = static_cast<short>(amplitude * envelope * (std::sin(phase) + 0.5 * std::sin(3 * phase)));
    }
    return chunk;
}

double rms(const SoundChunk& chunk)
{
    double energy = 0;
    for (short sample : chunk)
        energy += double(sample) * sample;
    return std::sqrt(energy / chunk.size());
}

TEST(VoiceCodecTest, BlocksBecomeFramesOf160Samples)
{
    audio::SoundEncoder encoder(16000, 5);
    audio::SoundDecoder decoder;
    // 400 samples fill three frames of 160, the last one partly, and decoding gives back the whole
    // 480.
    boost::shared_ptr<PackedSoundChunk> packed = encoder.encode(voiceLike(400));
    ASSERT_TRUE(packed);
    ASSERT_EQ(3u, packed->frameSizes.size());
    std::size_t total = 0;
    for (int size : packed->frameSizes)
    {
        EXPECT_GE(size, 1);
        EXPECT_LE(size, 160);
        total += size;
    }
    // The frame sizes divide the packed bytes up exactly.
    EXPECT_EQ(packed->data.size(), total);
    boost::shared_ptr<SoundChunk> decoded = decoder.decode(packed);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(480u, decoded->size());
}

TEST(VoiceCodecTest, VoiceSurvivesTheRoundTripAndSilenceStaysSilent)
{
    for (double amplitude : {8000.0, 0.0})
    {
        // Each amplitude gets a fresh encoder and decoder, so no state carries over from the voice
        // run into the silence run.
        audio::SoundEncoder encoder(16000, 5);
        audio::SoundDecoder decoder;
        double level = 0;
        for (int block = 0; block < 10; ++block)
        {
            boost::shared_ptr<SoundChunk> decoded = decoder.decode(encoder.encode(voiceLike(1600, amplitude)));
            ASSERT_TRUE(decoded);
            ASSERT_EQ(1600u, decoded->size());
            // Averages the RMS of the ten decoded blocks.
            level += rms(*decoded) / 10;
        }
        if (amplitude > 0)
            EXPECT_GT(level, 1000.0);
        else
            EXPECT_LT(level, 50.0);
    }
}

TEST(VoiceCodecTest, NothingInGivesNothingOut)
{
    audio::SoundEncoder encoder(16000, 5);
    audio::SoundDecoder decoder;
    EXPECT_FALSE(encoder.encode(boost::make_shared<SoundChunk>()));
    EXPECT_FALSE(encoder.encode(boost::shared_ptr<SoundChunk>()));
    EXPECT_FALSE(decoder.decode(boost::make_shared<PackedSoundChunk>()));
    EXPECT_FALSE(decoder.decode(boost::shared_ptr<PackedSoundChunk>()));
}

TEST(VoiceCodecTest, FramesOfLoudNoiseStayWithinTheFrameLimit)
{
    audio::SoundEncoder encoder(16000, 10);
    boost::shared_ptr<SoundChunk> noise = boost::make_shared<SoundChunk>(3200);
    unsigned seed = 12345;
    // A fixed-seed linear congruential generator makes the noise the same on every run; the high
    // bits become each sample.
    for (short& sample : *noise)
    {
        seed = seed * 1103515245u + 12345u;
        sample = static_cast<short>(seed >> 16);
    }
    boost::shared_ptr<PackedSoundChunk> packed = encoder.encode(noise);
    // 3200 samples make 20 frames of 160.
    ASSERT_EQ(20u, packed->frameSizes.size());
    for (int size : packed->frameSizes)
        EXPECT_LE(size, 160);
}

boost::shared_ptr<PackedSoundChunk> packedOf(std::size_t dataBytes, std::list<int> frameSizes)
{
    boost::shared_ptr<PackedSoundChunk> packed = boost::make_shared<PackedSoundChunk>();
    packed->data.assign(dataBytes, '\x5a');
    packed->frameSizes = frameSizes;
    return packed;
}

TEST(VoiceCodecTest, HostileChunksAreRefused)
{
    struct Case
    {
        const char* name;
        boost::shared_ptr<PackedSoundChunk> packed;
    };
    // The decoder refuses a frame size below 1 or above 160, frames whose sizes add up past the
    // data, and more than 100 frames. At 160 samples each, 101 frames would exceed one second at
    // 16000 samples per second.
    const std::vector<Case> cases = {
        {"empty frame", packedOf(10, {0, 10})},
        {"negative frame", packedOf(10, {-6, 16})},
        {"frame over 160 bytes", packedOf(200, {161})},
        {"huge frame", packedOf(10, {INT_MAX})},
        {"frames past the data", packedOf(10, {5, 6})},
        {"frame past the data", packedOf(100, {160})},
        {"more than a second of frames", packedOf(101, std::list<int>(101, 1))},
        {"absurd frame count", packedOf(1, std::list<int>(1000000, 1))},
    };
    for (const Case& c : cases)
    {
        audio::SoundDecoder decoder;
        EXPECT_FALSE(decoder.decode(c.packed)) << c.name;
    }
}

TEST(VoiceCodecTest, GarbageFramesThatFitDecodeToSamples)
{
    audio::SoundDecoder decoder;
    // The sizes add up to exactly the 260 bytes, so even arbitrary bytes decode: three frames give
    // 480 samples.
    boost::shared_ptr<PackedSoundChunk> packed = packedOf(260, {160, 1, 99});
    for (std::size_t i = 0; i < packed->data.size(); ++i)
        packed->data[i] = static_cast<char>(i * 37 + 11);
    boost::shared_ptr<SoundChunk> decoded = decoder.decode(packed);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(480u, decoded->size());
    // A hundred frames make one second, right at the limit, and are still accepted as 16000
    // samples.
    EXPECT_EQ(16000u, decoder.decode(packedOf(100, std::list<int>(100, 1)))->size());
}

} // namespace

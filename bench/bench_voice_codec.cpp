/*
 * Times the engine's voice encoder and decoder on one second of synthetic speech at 16 kHz,
 * against a floor that drives Speex directly on the same samples. Each benchmark builds its input
 * with oneSecondOfSpeech before the timed loop. It reuses one encoder or decoder across all
 * iterations, so each iteration runs through a fresh second of a continuing stream.
 */
#include <algorithm>
#include <cmath>

#include <boost/make_shared.hpp>

#include <benchmark/benchmark.h>
#include <speex/speex.h>
#include <speex/speex_preprocess.h>

#include "engine/media/audio/SoundDecoder.h"
#include "engine/media/audio/SoundEncoder.h"
#include "engine/media/audio/VoiceFrame.h"

using audio::PackedSoundChunk;
using audio::SoundChunk;

namespace
{

const int SAMPLE_RATE = 16000;
// The capture thread hands over blocks of about a tenth of a second.
const int BLOCK_SAMPLES = 1600;

// One second of a gliding voiced tone in syllables, cut into capture blocks.
std::vector<boost::shared_ptr<SoundChunk>> oneSecondOfSpeech()
{
    std::vector<boost::shared_ptr<SoundChunk>> blocks;
    double phase = 0;
    // Steps of 1600 from 0 to 14400 give ten blocks, exactly 16000 samples.
    for (int start = 0; start < SAMPLE_RATE; start += BLOCK_SAMPLES)
    {
        boost::shared_ptr<SoundChunk> block = boost::make_shared<SoundChunk>(BLOCK_SAMPLES);
        for (int i = 0; i < BLOCK_SAMPLES; ++i)
        {
            // The time runs on across blocks, and phase is kept outside the block loop, so the
            // tone has no jump at block edges.
            const double t = double(start + i) / SAMPLE_RATE;
            // The pitch glides between 110 and 190 Hz, three times a second. Phase advances by the
            // instantaneous frequency over the sample rate.
            phase += 2 * M_PI * (150 + 40 * std::sin(2 * M_PI * 3 * t)) / SAMPLE_RATE;
            // This square envelope at 4 Hz switches between full level and a tenth of it every
            // eighth of a second. The peak is at most 8000 × 1.5 = 12000, which fits in a short.
            const double envelope = std::sin(2 * M_PI * 4 * t) > 0 ? 1.0 : 0.1;
            (*block)[i] = static_cast<short>(8000 * envelope * (std::sin(phase) + 0.5 * std::sin(3 * phase)));
        }
        blocks.push_back(block);
    }
    return blocks;
}

void EncodeOneSecond(benchmark::State& state)
{
    const auto blocks = oneSecondOfSpeech();
    // The encoder is built once outside the timed loop, so later iterations continue one encoder
    // state rather than starting cold.
    audio::SoundEncoder encoder(SAMPLE_RATE, 5);
    for (auto _ : state)
        for (const auto& block : blocks)
            benchmark::DoNotOptimize(encoder.encode(block));
}
BENCHMARK(EncodeOneSecond)->Unit(benchmark::kMillisecond);

// The floor: the same preprocessing (noise suppression and automatic gain) and
// the same codec settings on the same frames, written straight into one buffer.
void CodecFloorEncodeOneSecond(benchmark::State& state)
{
    const auto blocks = oneSecondOfSpeech();
    // This uses the narrowband mode, and the sample rate is then set explicitly, as the engine's
    // encoder is given it.
    void* encoder = speex_encoder_init(&speex_nb_mode);
    int on = 1;
    int sampleRate = SAMPLE_RATE;
    int quality = 5;
    speex_encoder_ctl(encoder, SPEEX_SET_VAD, &on);
    speex_encoder_ctl(encoder, SPEEX_SET_SAMPLING_RATE, &sampleRate);
    speex_encoder_ctl(encoder, SPEEX_SET_QUALITY, &quality);
    // The preprocessor is sized to one frame, so it must be fed exactly VOICE_FRAME_SAMPLES
    // samples per run.
    SpeexPreprocessState* preprocessor = speex_preprocess_state_init(audio::VOICE_FRAME_SAMPLES, SAMPLE_RATE);
    speex_preprocess_ctl(preprocessor, SPEEX_PREPROCESS_SET_DENOISE, &on);
    speex_preprocess_ctl(preprocessor, SPEEX_PREPROCESS_SET_AGC, &on);
    SpeexBits bits;
    speex_bits_init(&bits);
    spx_int16_t frame[audio::VOICE_FRAME_SAMPLES];
    char bytes[audio::MAX_VOICE_FRAME_BYTES];
    for (auto _ : state)
        for (const auto& block : blocks)
            for (int i = 0; i < BLOCK_SAMPLES; i += audio::VOICE_FRAME_SAMPLES)
            {
                std::copy_n(block->data() + i, audio::VOICE_FRAME_SAMPLES, frame);
                speex_preprocess_run(preprocessor, frame);
                // Resetting before each frame makes every write hold one frame's bytes rather than
                // an accumulation.
                speex_bits_reset(&bits);
                speex_encode_int(encoder, frame, &bits);
                // Keeping the written byte count stops the compiler from discarding the encode.
                benchmark::DoNotOptimize(speex_bits_write(&bits, bytes, sizeof bytes));
            }
    speex_bits_destroy(&bits);
    speex_preprocess_state_destroy(preprocessor);
    speex_encoder_destroy(encoder);
}
BENCHMARK(CodecFloorEncodeOneSecond)->Unit(benchmark::kMillisecond);

void DecodeOneSecond(benchmark::State& state)
{
    audio::SoundEncoder encoder(SAMPLE_RATE, 5);
    // Encoding happens once, before timing, so only decoding is measured.
    std::vector<boost::shared_ptr<PackedSoundChunk>> packed;
    for (const auto& block : oneSecondOfSpeech())
        packed.push_back(encoder.encode(block));
    audio::SoundDecoder decoder;
    for (auto _ : state)
        for (const auto& chunk : packed)
            benchmark::DoNotOptimize(decoder.decode(chunk));
}
BENCHMARK(DecodeOneSecond)->Unit(benchmark::kMillisecond);

} // namespace

#include <cmath>

#include <boost/make_shared.hpp>

#include <benchmark/benchmark.h>
#include <speex/speex.h>

#include "engine/media/audio/SoundDecoder.h"
#include "engine/media/audio/SoundEncoder.h"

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
    for (int start = 0; start < SAMPLE_RATE; start += BLOCK_SAMPLES)
    {
        boost::shared_ptr<SoundChunk> block = boost::make_shared<SoundChunk>(BLOCK_SAMPLES);
        for (int i = 0; i < BLOCK_SAMPLES; ++i)
        {
            const double t = double(start + i) / SAMPLE_RATE;
            phase += 2 * M_PI * (150 + 40 * std::sin(2 * M_PI * 3 * t)) / SAMPLE_RATE;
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
    audio::SoundEncoder encoder(SAMPLE_RATE, 5);
    for (auto _ : state)
        for (const auto& block : blocks)
            benchmark::DoNotOptimize(encoder.encode(block));
}
BENCHMARK(EncodeOneSecond)->Unit(benchmark::kMillisecond);

// The floor: the codec alone on the same frames, without noise suppression and gain.
void CodecFloorEncodeOneSecond(benchmark::State& state)
{
    const auto blocks = oneSecondOfSpeech();
    void* encoder = speex_encoder_init(&speex_nb_mode);
    int quality = 5;
    speex_encoder_ctl(encoder, SPEEX_SET_QUALITY, &quality);
    SpeexBits bits;
    speex_bits_init(&bits);
    char bytes[160];
    for (auto _ : state)
        for (const auto& block : blocks)
            for (int i = 0; i < BLOCK_SAMPLES; i += 160)
            {
                speex_bits_reset(&bits);
                speex_encode_int(encoder, block->data() + i, &bits);
                benchmark::DoNotOptimize(speex_bits_write(&bits, bytes, sizeof bytes));
            }
    speex_bits_destroy(&bits);
    speex_encoder_destroy(encoder);
}
BENCHMARK(CodecFloorEncodeOneSecond)->Unit(benchmark::kMillisecond);

void DecodeOneSecond(benchmark::State& state)
{
    audio::SoundEncoder encoder(SAMPLE_RATE, 5);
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

/*
 * Gates each captured block on its loudest sample and copies the blocks that pass into a new chunk
 * for the derived consumer.
 */
#include "engine/media/audio/SoundRecorder.h"

#include <algorithm>
#include <cstdlib>

#include <boost/make_shared.hpp>

namespace audio
{

namespace
{
// As an int, so that -32768 counts as 32768.
int peakOf(const sf::Int16* samples, std::size_t sampleCount)
{
    int peak = 0;
    for (std::size_t i = 0; i < sampleCount; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak;
}
} // namespace

SoundRecorder::SoundRecorder() = default;

SoundRecorder::~SoundRecorder()
{
    stop();
}

bool SoundRecorder::onProcessSamples(const sf::Int16* samples, std::size_t sampleCount)
{
    // A quiet block is dropped but true keeps capture running; with level 1000, a peak of 999 is
    // dropped and a peak of 1000 passes.
    if (voiceActivation && peakOf(samples, sampleCount) < level)
        return true;
    return processSamples(boost::make_shared<SoundChunk>(samples, samples + sampleCount));
}

} // namespace audio

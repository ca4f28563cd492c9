/*
 * Feeds the library's streaming thread from getNextChunk, polling every 10 ms for up to 100 ms and
 * then handing out a preallocated block of silence, so the stream never ends on its own. The block
 * handed out is held in currentChunk until the next request, while the library reads its samples.
 */
#include "engine/media/audio/SoundStream.h"

#include <boost/make_shared.hpp>

#include "engine/core/boost_wrapper/Sleep.h"

namespace audio
{

namespace
{
const int WAIT_STEP_MS = 10;
const int MAX_WAIT_MS = 100;

bool hasSamples(const boost::shared_ptr<SoundChunk>& chunk)
{
    return chunk && !chunk->empty();
}
} // namespace

SoundStream::SoundStream(unsigned int sampleRate, unsigned int channelCount)
    : silence(boost::make_shared<SoundChunk>(sampleRate / 10, 0))
{
    initialize(channelCount, sampleRate);
}

SoundStream::~SoundStream()
{
    stop();
}

bool SoundStream::onGetData(Chunk& data)
{
    boost::shared_ptr<SoundChunk> chunk = getNextChunk();
    // waited runs 0, 10, …, 90: at most ten sleeps before silence is played.
    for (int waited = 0; !hasSamples(chunk) && waited < MAX_WAIT_MS; waited += WAIT_STEP_MS)
    {
        boost_wrapper::sleep(WAIT_STEP_MS, boost_wrapper::MILLISECONDS);
        chunk = getNextChunk();
    }
    currentChunk = hasSamples(chunk) ? chunk : silence;
    data.samples = currentChunk->data();
    data.sampleCount = currentChunk->size();
    return true;
}

void SoundStream::onSeek(sf::Time)
{
}

} // namespace audio

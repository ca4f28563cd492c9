#pragma once

#include <boost/shared_ptr.hpp>

#include <speex/speex_bits.h>

#include "engine/media/audio/PackedSoundChunk.h"
#include "engine/media/audio/SoundChunk.h"

struct SpeexPreprocessState_;

namespace audio
{

// Compresses one speaker's consecutive blocks into narrowband voice frames, after
// noise suppression and automatic gain. The codec keeps state between blocks.
class SoundEncoder
{
public:
    SoundEncoder(int sampleRate, int quality);
    SoundEncoder(const SoundEncoder&) = delete;
    SoundEncoder& operator=(const SoundEncoder&) = delete;
    virtual ~SoundEncoder();

    // One frame per 160 samples, the last one filled up with silence; empty for
    // a block without samples.
    boost::shared_ptr<PackedSoundChunk> encode(boost::shared_ptr<SoundChunk> chunk);

private:
    void* encoder;
    SpeexPreprocessState_* preprocessor;
    SpeexBits bits;
};

} // namespace audio

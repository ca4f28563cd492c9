#pragma once

#include <boost/shared_ptr.hpp>

#include <speex/speex_bits.h>

#include "engine/media/audio/PackedSoundChunk.h"
#include "engine/media/audio/SoundChunk.h"

namespace audio
{

// Turns one remote speaker's packed chunks back into samples. The chunks come
// from other players: one whose frame sizes do not fit its data is refused.
class SoundDecoder
{
public:
    SoundDecoder();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;
    virtual ~SoundDecoder();

    // 160 samples per frame; empty for a chunk without data or one that is refused.
    boost::shared_ptr<SoundChunk> decode(boost::shared_ptr<PackedSoundChunk> packed);

private:
    void* decoder;
    SpeexBits bits;
};

} // namespace audio

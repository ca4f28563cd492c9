/*
 * Turns packed Speex voice frames back into 16-bit samples. Each chunk is checked against its
 * frame sizes before any byte is read. One decoder and one bit buffer are reused across calls, so
 * decoding a frame depends on the frames this object decoded before it.
 */
#include "engine/media/audio/SoundDecoder.h"

#include <cstring>

#include <boost/make_shared.hpp>

#include <speex/speex.h>

#include "engine/media/audio/VoiceFrame.h"

namespace audio
{

namespace
{

const int DECODER_SAMPLE_RATE = 16000;
// A capture block never holds more than a second of voice (100 frames).
const std::size_t MAX_FRAMES_PER_CHUNK = 100;

bool fitsItsData(const PackedSoundChunk& packed)
{
    // More frames than a chunk can hold marks the chunk as damaged.
    if (packed.frameSizes.size() > MAX_FRAMES_PER_CHUNK)
        return false;
    std::size_t left = packed.data.size();
    for (int size : packed.frameSizes)
    {
        // Each size must lie between 1 and the frame buffer's size, and within the bytes still
        // unread. For example, 30 bytes with sizes 20 and 15 fail on the 15, since only 10 remain.
        // Bytes left over at the end are allowed.
        if (size < 1 || size > MAX_VOICE_FRAME_BYTES || static_cast<std::size_t>(size) > left)
            return false;
        left -= size;
    }
    return true;
}

} // namespace

SoundDecoder::SoundDecoder() : decoder(speex_decoder_init(&speex_nb_mode))
{
    int on = 1;
    int sampleRate = DECODER_SAMPLE_RATE;
    // Narrowband mode with the perceptual enhancer on, at 16000 samples a second.
    speex_decoder_ctl(decoder, SPEEX_SET_ENH, &on);
    speex_decoder_ctl(decoder, SPEEX_SET_SAMPLING_RATE, &sampleRate);
    speex_bits_init(&bits);
}

SoundDecoder::~SoundDecoder()
{
    speex_bits_destroy(&bits);
    speex_decoder_destroy(decoder);
}

boost::shared_ptr<SoundChunk> SoundDecoder::decode(boost::shared_ptr<PackedSoundChunk> packed)
{
    if (!packed || packed->data.empty() || !fitsItsData(*packed))
        return boost::shared_ptr<SoundChunk>();
    boost::shared_ptr<SoundChunk> chunk =
        boost::make_shared<SoundChunk>(VOICE_FRAME_SAMPLES * packed->frameSizes.size(), 0);
    char frame[MAX_VOICE_FRAME_BYTES];
    std::size_t offset = 0;
    short* out = chunk->data();
    for (int size : packed->frameSizes)
    {
        // The copy is bounded by the frame buffer, because fitsItsData capped every size.
        std::memcpy(frame, packed->data.data() + offset, size);
        speex_bits_read_from(&bits, frame, size);
        speex_decode_int(decoder, &bits, out);
        // Each decoded frame fills exactly VOICE_FRAME_SAMPLES samples, so frames land back to
        // back.
        out += VOICE_FRAME_SAMPLES;
        offset += size;
    }
    return chunk;
}

} // namespace audio

/*
 * Checks a peer's packed voice frame by frame before any decoding. Converts between the encoder's
 * packed chunk and the wire record by copying both the byte data and the per-frame size list.
 */
#include "game/session/VoicePayload.h"

#include <cstddef>

#include <boost/make_shared.hpp>

#include "engine/media/audio/VoiceFrame.h"

namespace tolvek
{

namespace
{

const std::size_t MAX_FRAMES = 100;
// A frame's first bits, most significant first: the wideband flag, then the
// four-bit narrowband mode, of which 0 to 8 exist.
const int HIGHEST_NARROWBAND_MODE = 8;

bool opensWithKnownMode(unsigned char first)
{
    const bool wideband = (first & 0x80) != 0;
    // A first byte of 0x28 is not wideband and gives mode (0x28 >> 3) & 0x0F = 5, which is
    // accepted; 0x48 gives mode 9, which is refused.
    const int mode = (first >> 3) & 0x0F;
    return !wideband && mode <= HIGHEST_NARROWBAND_MODE;
}

} // namespace

bool isPlayableVoice(const PackedVoice& packed)
{
    if (packed.frameSizes.size() > MAX_FRAMES)
        return false;
    std::size_t offset = 0;
    for (int size : packed.frameSizes)
    {
        // A size of at least 1, together with offset + size staying within the data, guarantees
        // that data[offset] exists before it is read.
        if (size < 1 || size > audio::MAX_VOICE_FRAME_BYTES || offset + size > packed.data.size())
            return false;
        if (!opensWithKnownMode(static_cast<unsigned char>(packed.data[offset])))
            return false;
        offset += size;
    }
    // Bytes that no frame covers refuse the chunk; an empty size list passes only with empty data.
    return offset == packed.data.size();
}

boost::shared_ptr<PackedVoice> toWire(const audio::PackedSoundChunk& packed)
{
    boost::shared_ptr<PackedVoice> voice = boost::make_shared<PackedVoice>();
    voice->data = packed.data;
    voice->frameSizes = packed.frameSizes;
    return voice;
}

boost::shared_ptr<audio::PackedSoundChunk> fromWire(const PackedVoice& voice)
{
    boost::shared_ptr<audio::PackedSoundChunk> packed = boost::make_shared<audio::PackedSoundChunk>();
    packed->data = voice.data;
    packed->frameSizes = voice.frameSizes;
    return packed;
}

} // namespace tolvek

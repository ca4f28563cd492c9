/*
 * Compresses one speaker's voice blocks into narrowband Speex frames. The constructor sets up one
 * encoder with voice activity detection, one preprocessor with noise suppression and automatic
 * gain, and one bit buffer, and encode reuses all three for every block, so blocks must arrive in
 * capture order. Each block is cut into 160-sample frames, and each frame's bytes are appended to
 * the packed data while their length goes to frameSizes, so a decoder can split them again.
 */
#include "engine/media/audio/SoundEncoder.h"

#include <algorithm>

#include <boost/make_shared.hpp>

#include <speex/speex.h>
#include <speex/speex_preprocess.h>

#include "engine/media/audio/VoiceFrame.h"

namespace audio
{

SoundEncoder::SoundEncoder(int sampleRate, int quality)
    : encoder(speex_encoder_init(&speex_nb_mode))
{
    int on = 1;
    speex_encoder_ctl(encoder, SPEEX_SET_VAD, &on);
    speex_encoder_ctl(encoder, SPEEX_SET_SAMPLING_RATE, &sampleRate);
    speex_encoder_ctl(encoder, SPEEX_SET_QUALITY, &quality);
    preprocessor = speex_preprocess_state_init(VOICE_FRAME_SAMPLES, sampleRate);
    speex_preprocess_ctl(preprocessor, SPEEX_PREPROCESS_SET_DENOISE, &on);
    speex_preprocess_ctl(preprocessor, SPEEX_PREPROCESS_SET_AGC, &on);
    speex_bits_init(&bits);
}

SoundEncoder::~SoundEncoder()
{
    speex_bits_destroy(&bits);
    speex_preprocess_state_destroy(preprocessor);
    speex_encoder_destroy(encoder);
}

boost::shared_ptr<PackedSoundChunk> SoundEncoder::encode(boost::shared_ptr<SoundChunk> chunk)
{
    if (!chunk || chunk->empty())
        return boost::shared_ptr<PackedSoundChunk>();
    boost::shared_ptr<PackedSoundChunk> packed = boost::make_shared<PackedSoundChunk>();
    spx_int16_t frame[VOICE_FRAME_SAMPLES];
    char bytes[MAX_VOICE_FRAME_BYTES];
    for (std::size_t i = 0; i < chunk->size(); i += VOICE_FRAME_SAMPLES)
    {
        const std::size_t count = std::min<std::size_t>(VOICE_FRAME_SAMPLES, chunk->size() - i);
        // A block of 400 samples gives frames starting at 0, 160 and 320; the last copies 80
        // samples and fills the other 80 with zeros.
        std::fill(std::copy_n(chunk->begin() + i, count, frame), frame + VOICE_FRAME_SAMPLES, 0);
        speex_preprocess_run(preprocessor, frame);
        // Reset before each frame, so the bytes written next hold this frame alone and their count
        // is its own size.
        speex_bits_reset(&bits);
        speex_encode_int(encoder, frame, &bits);
        const int written = speex_bits_write(&bits, bytes, MAX_VOICE_FRAME_BYTES);
        packed->data.append(bytes, written);
        packed->frameSizes.push_back(written);
    }
    return packed;
}

} // namespace audio

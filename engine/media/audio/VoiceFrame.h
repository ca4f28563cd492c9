#pragma once

namespace audio
{

// One narrowband voice frame: 10 ms at the capture rate of 16000 samples a second.
const int VOICE_FRAME_SAMPLES = 160;
// No encoded frame is written longer than this.
const int MAX_VOICE_FRAME_BYTES = 160;

} // namespace audio

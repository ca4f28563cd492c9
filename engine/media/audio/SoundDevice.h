#pragma once

namespace audio
{

// Whether the audio library could open the machine's sound output. Found out
// once, when the first sound system is made at start; without a device that
// first call says so once, on the console and in the log, and from then on the
// game makes none of the library's sounds, music or voice streams and runs silent.
bool soundDeviceOpen();

} // namespace audio

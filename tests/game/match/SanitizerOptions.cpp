#include "harness/SanitizerOptions.h"

// OGRE's PNG codec (Codec_STBI) releases with delete[] the pictures it took
// with malloc; the GUI's skin picture would stop this program under
// AddressSanitizer. The mismatch is the library's; this program tolerates it.
// Why the leak checker's option: harness/SanitizerOptions.h.
extern "C" const char* __asan_default_options()
{
    return OMBRIX_SANITIZER_OPTIONS;
}

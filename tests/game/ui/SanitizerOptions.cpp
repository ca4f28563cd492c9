// OGRE's PNG codec (Codec_STBI) releases with delete[] the pictures it took
// with malloc; the GUI's skin picture would stop this program under
// AddressSanitizer. The mismatch is the library's; this program tolerates it.
extern "C" const char* __asan_default_options()
{
    return "alloc_dealloc_mismatch=0";
}

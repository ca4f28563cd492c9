// Linked into the program only in sanitized builds, so that the program's own
// runs under the tests check it the way the test programs are checked.

#include <dlfcn.h>

#include "SanitizerOptions.h"

// OGRE's PNG codec (Codec_STBI) releases with delete[] what it took with
// malloc; every screenshot would stop the program. The mismatch is the library's.
// Why the leak checker's option: harness/SanitizerOptions.h.
extern "C" const char* __asan_default_options()
{
    return OMBRIX_SANITIZER_OPTIONS;
}

namespace
{

// The OpenGL plug-in and Mesa's software driver stay loaded until the program
// ends: unloaded earlier, they leave their own allocations unreachable and the
// leak checker blames them on us.
struct KeepRendererLoaded
{
    KeepRendererLoaded()
    {
        dlopen(OMBRIX_OGRE_PLUGIN_FOLDER "/RenderSystem_GL.so", RTLD_NOW | RTLD_NODELETE);
        dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
    }
} keepRendererLoaded;

} // namespace

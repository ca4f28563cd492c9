#pragma once

// What the sanitized programs that start the renderer, the test programs and
// the game alike, tell AddressSanitizer at start.
//
// alloc_dealloc_mismatch=0: OGRE's PNG codec (Codec_STBI) releases with
// delete[] the pictures it took with malloc. The mismatch is the library's.
//
// intercept_tls_get_addr=0: libraries loaded at run time (the software
// renderer's shader compiler among them) keep their thread-local variables in
// a block each thread takes with malloc. The leak checker notes every such
// block and guesses its bounds from the bytes before it; a block that happens
// to start 16 bytes past a page boundary is mistaken for one with a header
// there, and the checker then reads from an address that is not mapped and
// ends the program at exit. Its guess gives every other block no bounds at
// all, so the note adds nothing: the checker already counts what the dynamic
// loader allocates, these blocks among it, as in use and looks inside.
#define OMBRIX_SANITIZER_OPTIONS "alloc_dealloc_mismatch=0:intercept_tls_get_addr=0"

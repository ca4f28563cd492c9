/*
 * Makes a separate sample block with the same samples, so changing the copy leaves the original
 * untouched.
 */
#include "engine/media/audio/SoundChunk.h"

#include <boost/make_shared.hpp>

namespace audio
{

boost::shared_ptr<SoundChunk> copySoundChunk(boost::shared_ptr<SoundChunk> chunk)
{
    if (!chunk)
        return boost::shared_ptr<SoundChunk>();
    // Both pointers may hold an empty vector; only a null input gives null.
    return boost::make_shared<SoundChunk>(*chunk);
}

} // namespace audio

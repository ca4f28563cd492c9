#pragma once

#include <vector>

#include <boost/shared_ptr.hpp>

namespace audio
{

// Signed 16-bit samples, shared between the code that makes them and the stream
// that plays them.
typedef std::vector<short> SoundChunk;

// A new block with a copy of the samples, or an empty pointer when given none.
boost::shared_ptr<SoundChunk> copySoundChunk(boost::shared_ptr<SoundChunk> chunk);

} // namespace audio

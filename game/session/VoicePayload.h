#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/media/audio/PackedSoundChunk.h"
#include "game/protocol/PackedVoice.h"

namespace tolvek
{

// Whether a peer's packed voice is something our encoder could have made:
// at most a second of frames, each 1 to 160 bytes, the sizes adding up to the
// data, and every frame opening with a narrowband mode the decoder knows. The
// codec prints a warning for every frame that opens otherwise, so a peer
// could fill the console with them; such a chunk is refused before decoding.
bool isPlayableVoice(const PackedVoice& packed);

// The encoder's output as it goes on the wire, and a received voice as the
// decoder takes it.
boost::shared_ptr<PackedVoice> toWire(const audio::PackedSoundChunk& packed);
boost::shared_ptr<audio::PackedSoundChunk> fromWire(const PackedVoice& voice);

} // namespace tolvek

#pragma once

#include <boost/shared_ptr.hpp>

#include <SFML/Audio/SoundStream.hpp>

#include "engine/media/audio/SoundChunk.h"

namespace audio
{

// A library stream fed block by block by a derived class, on the library's
// streaming thread. It never runs dry: when nothing arrives within 100 ms it
// plays 100 ms of silence and asks again.
// A derived stream must call stop() in its own destructor, so that the streaming
// thread no longer calls getNextChunk once the derived part is gone.
class SoundStream : public sf::SoundStream
{
public:
    SoundStream(unsigned int sampleRate, unsigned int channelCount);
    ~SoundStream() override;

protected:
    bool onGetData(Chunk& data) override;
    void onSeek(sf::Time timeOffset) override;
    // The next block to play; an empty pointer or block when there is none yet.
    virtual boost::shared_ptr<SoundChunk> getNextChunk() = 0;

private:
    boost::shared_ptr<SoundChunk> silence;
    // Kept alive until the library asks for the next block.
    boost::shared_ptr<SoundChunk> currentChunk;
};

} // namespace audio

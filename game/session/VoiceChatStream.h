#pragma once

#include <mutex>

#include <boost/shared_ptr.hpp>

#include "engine/core/algebra/Vector3d.h"
#include "engine/media/audio/PackedSoundChunk.h"
#include "engine/media/audio/SoundDecoder.h"
#include "engine/media/audio/SoundStream.h"

namespace tolvek
{

// Plays one speaker's voice. Holds at most one decoded block: a newer one
// replaces a block not yet played, so delay never builds up.
class VoiceChatStream : public audio::SoundStream
{
public:
    static constexpr unsigned int SAMPLE_RATE = 16000;
    static constexpr float MIN_DISTANCE = 2.0f;
    static constexpr float ATTENUATION = 0.1f;
    static constexpr const char SOUND_SYSTEM[] = "VoiceChat";

    // Starts playing at once, at full voice-chat volume.
    VoiceChatStream();
    ~VoiceChatStream() override;

    // On the thread that feeds this stream (one thread per stream).
    void push(boost::shared_ptr<audio::PackedSoundChunk> packed);
    void setPositional(const algebra::Vector3d& position);
    void setNonPositional();

    bool hasPendingBlock() const;

    // The volume of voice: the master volume and the "VoiceChat" volume.
    static float voiceVolume();

protected:
    // On the library's streaming thread, which never waits: while a push
    // holds the block it plays silence instead.
    boost::shared_ptr<audio::SoundChunk> getNextChunk() override;

private:
    audio::SoundDecoder decoder;
    boost::shared_ptr<audio::SoundChunk> pending;
    mutable std::mutex pendingMutex;
};

} // namespace tolvek

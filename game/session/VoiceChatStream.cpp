/*
 * Plays one speaker's decoded voice through the sound library's stream. A push decodes a packed
 * chunk and swaps it into a one-block slot under a lock, and the library's streaming thread
 * empties that slot with getNextChunk. Volume is worked out again from the master and voice-chat
 * volumes when the stream is made, when it switches between world and listener-centred placement,
 * and on each push while centred.
 */
#include "game/session/VoiceChatStream.h"

#include "engine/media/audio/SoundSystem.h"
#include "engine/world/core/Core.h"

namespace tolvek
{

namespace
{
// The sound library's volumes run from 0 to 100.
const float FULL_VOLUME = 100.0f;
} // namespace

VoiceChatStream::VoiceChatStream() : audio::SoundStream(SAMPLE_RATE, 1)
{
    setMinDistance(MIN_DISTANCE);
    setAttenuation(ATTENUATION);
    setVolume(voiceVolume());
    play();
}

VoiceChatStream::~VoiceChatStream()
{
    stop();
}

float VoiceChatStream::voiceVolume()
{
    // With a master volume of 0.5 and a voice-chat volume of 0.8 this gives 0.5 * 100 * 0.8 = 40.
    return audio::SoundSystem::getMasterVolume() * FULL_VOLUME *
           core::Core::getInstance()->getSoundSystemVolume(SOUND_SYSTEM);
}

void VoiceChatStream::push(boost::shared_ptr<audio::PackedSoundChunk> packed)
{
    if (isRelativeToListener())
        setVolume(voiceVolume());
    boost::shared_ptr<audio::SoundChunk> decoded = decoder.decode(packed);
    std::lock_guard<std::mutex> lock(pendingMutex);
    // After the swap, decoded holds the older, unplayed block; the lock is declared later and so
    // released first, and that block is freed outside the lock.
    pending.swap(decoded);
}

void VoiceChatStream::setPositional(const algebra::Vector3d& position)
{
    setRelativeToListener(false);
    setPosition(position.getX(), position.getY(), position.getZ());
    setVolume(voiceVolume());
}

void VoiceChatStream::setNonPositional()
{
    setRelativeToListener(true);
    setPosition(0, 0, 0);
    setVolume(voiceVolume());
}

bool VoiceChatStream::hasPendingBlock() const
{
    std::lock_guard<std::mutex> lock(pendingMutex);
    return pending && !pending->empty();
}

boost::shared_ptr<audio::SoundChunk> VoiceChatStream::getNextChunk()
{
    boost::shared_ptr<audio::SoundChunk> next;
    // If a push holds the lock, next stays empty for this round.
    std::unique_lock<std::mutex> lock(pendingMutex, std::try_to_lock);
    if (lock.owns_lock())
        next.swap(pending);
    return next;
}

} // namespace tolvek

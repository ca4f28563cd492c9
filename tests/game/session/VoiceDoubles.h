#pragma once

// Voice for the voice chat tests: real encoded tone, a recording outbox and
// the characters' answers a test sets.

#include <cmath>
#include <mutex>
#include <vector>

#include <boost/make_shared.hpp>

#include "engine/media/audio/SoundEncoder.h"
#include "engine/world/core/Core.h"
#include "game/session/VoiceChatCharacters.h"
#include "game/session/VoiceChatHandler.h"
#include "game/session/VoiceChatStream.h"
#include "game/session/VoicePayload.h"

namespace voice_doubles
{

// A tenth of a second of a sine tone at 16000 samples a second.
inline boost::shared_ptr<audio::SoundChunk> tone(float frequency, std::size_t samples = 1600)
{
    auto block = boost::make_shared<audio::SoundChunk>(samples);
    for (std::size_t i = 0; i < samples; ++i)
        (*block)[i] = static_cast<short>(8000 * std::sin(2 * M_PI * frequency * i / 16000.0));
    return block;
}

// The tone encoded, as a peer sends it.
inline boost::shared_ptr<tolvek::PackedVoice> encodedTone(float frequency = 440)
{
    audio::SoundEncoder encoder(16000, 5);
    return tolvek::toWire(*encoder.encode(tone(frequency)));
}

// The voice streams play into the "VoiceChat" sound system's volume.
inline void ensureVoiceChatSound()
{
    static bool made = false;
    if (!made)
        core::Core::getInstance()->createSoundSystem(tolvek::VoiceChatStream::SOUND_SYSTEM);
    made = true;
}

class FakeCharacters : public tolvek::VoiceChatCharacters
{
public:
    bool spectrumInPhysicalForm() const override { return physical; }
    bool physical = true;
};

class RecordingOutbox : public tolvek::VoiceChatOutbox
{
public:
    void sendToHost(boost::shared_ptr<tolvek::VoiceChatChunk> chunk) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        toHost.push_back(chunk);
    }
    void sendToAll(boost::shared_ptr<tolvek::VoiceChatChunkVector> chunks) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        toAll.push_back(chunks);
    }

    std::mutex mutex;
    std::vector<boost::shared_ptr<tolvek::VoiceChatChunk>> toHost;
    std::vector<boost::shared_ptr<tolvek::VoiceChatChunkVector>> toAll;
};

} // namespace voice_doubles

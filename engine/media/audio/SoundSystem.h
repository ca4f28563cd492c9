#pragma once

#include <atomic>
#include <map>
#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include "engine/core/utils/PointerList.h"
#include "engine/core/utils/PointerMap.h"

namespace algebra
{
class Vector3d;
}

namespace utils
{
class ResourceFinder;
}

namespace audio
{

class Sound;
class SoundAttenuator;
class SoundFactory;
class SoundSource;

// One volume category ("Default", "VoiceChat", "AmbientMusic"): its named sounds,
// its positional sources and the attenuators that set how loud a source is heard.
// Main thread only, except the two volume getters, which the voice capture
// thread reads.
class SoundSystem
{
public:
    explicit SoundSystem(boost::shared_ptr<utils::ResourceFinder> resourceFinder);
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;
    virtual ~SoundSystem();
    // At shutdown: every sound of this system lets go of the audio library,
    // also those that something still holds.
    void release();

    // The shared, streamed sound of that file, made on first use; empty (and not
    // remembered) when the file cannot be opened.
    boost::shared_ptr<Sound> getSound(const std::string& fileName);
    boost::shared_ptr<SoundSource> createSoundSource();
    void addAttenuator(boost::shared_ptr<SoundAttenuator> attenuator);

    float getVolume() const;
    void setVolume(float volume);

    void pause();
    void resume();

    // Recomputes every source's gain, then moves the process-wide listener.
    void setListenerPosition(const algebra::Vector3d& position);
    void setListenerDirection(const algebra::Vector3d& direction);

    static float getMasterVolume();
    static void setMasterVolume(float volume);

private:
    float getFullVolume() const;
    void applyVolumeToNamedSounds();
    void removeSoundSource(SoundSource* source);

    boost::shared_ptr<SoundFactory> factory;
    utils::PointerList<SoundAttenuator> attenuators;
    utils::PointerList<SoundSource> sources;
    utils::PointerMap<std::string, Sound> namedSounds;
    std::atomic<float> volume{1.0f};
    bool paused = false;
    boost::signals2::connection masterVolumeConnection;
    // A source may outlive its system; its release must not reach a dead one.
    std::map<SoundSource*, boost::signals2::connection> releasedConnections;
};

} // namespace audio

/*
 * Runs one volume category. Named streamed sounds are kept by file name at the full volume, the
 * system's own volume times the process-wide master. Positional sources get their gain from the
 * attenuators at each listener update. A master volume change reaches every system through one
 * shared signal, joined in the constructor and left in the destructor. Each source's released
 * signal is connected to removeSoundSource, and those connections are kept per source so a dying
 * system can cut them.
 */
#include "engine/media/audio/SoundSystem.h"

#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>
#include <boost/signals2/signal.hpp>

#include <SFML/Audio/Listener.hpp>

#include "engine/core/algebra/Vector3d.h"
#include "engine/media/audio/Sound.h"
#include "engine/media/audio/SoundAttenuator.h"
#include "engine/media/audio/SoundDevice.h"
#include "engine/media/audio/SoundFactory.h"
#include "engine/media/audio/SoundSource.h"

namespace audio
{

namespace
{

// Shared by every system; atomic because the voice capture thread reads it through getFullVolume.
std::atomic<float> masterVolume{1.0f};

// Made on first use, so it outlives every system built during static initialisation.
boost::signals2::signal<void()>& masterVolumeChanged()
{
    static boost::signals2::signal<void()> signal;
    return signal;
}

} // namespace

SoundSystem::SoundSystem(boost::shared_ptr<utils::ResourceFinder> resourceFinder)
    : factory(boost::make_shared<SoundFactory>(resourceFinder))
{
    // The engine's start-up makes the first system: a machine without a sound
    // device is found out, and told, there rather than at the first sound.
    soundDeviceOpen();
    // The slot holds a raw this, which is why the destructor disconnects before the system goes.
    masterVolumeConnection =
        masterVolumeChanged().connect(boost::bind(&SoundSystem::applyVolumeToNamedSounds, this));
}

SoundSystem::~SoundSystem()
{
    masterVolumeConnection.disconnect();
    for (auto& entry : releasedConnections)
        entry.second.disconnect();
}

void SoundSystem::release()
{
    factory->releaseAll();
}

boost::shared_ptr<Sound> SoundSystem::getSound(const std::string& fileName)
{
    boost::shared_ptr<Sound> sound = namedSounds.get(fileName);
    if (sound)
        return sound;
    sound = factory->createSound(fileName, false, SoundFactory::STREAMED);
    if (!sound)
        return sound;
    sound->setVolume(getFullVolume());
    namedSounds[fileName] = sound;
    return sound;
}

boost::shared_ptr<SoundSource> SoundSystem::createSoundSource()
{
    boost::shared_ptr<SoundSource> source = boost::make_shared<SoundSource>(factory);
    // removeSoundSource erases this connection when the source releases; the destructor cuts those
    // left.
    releasedConnections[source.get()] = source->connectReleased(
        boost::bind(&SoundSystem::removeSoundSource, this, boost::placeholders::_1));
    sources.add(source);
    return source;
}

void SoundSystem::addAttenuator(boost::shared_ptr<SoundAttenuator> attenuator)
{
    attenuators.add(attenuator);
}

float SoundSystem::getVolume() const
{
    return volume;
}

void SoundSystem::setVolume(float value)
{
    volume = value;
    applyVolumeToNamedSounds();
}

void SoundSystem::pause()
{
    // A second pause would find every sound already paused and overwrite its resume flag with
    // false, losing which ones to restart.
    if (paused)
        return;
    paused = true;
    for (auto& entry : namedSounds)
    {
        Sound& sound = *entry.second;
        sound.setResumeFlag(false);
        sound.setVolume(0.0f);
        if (sound.isPlaying())
        {
            sound.setResumeFlag(true);
            sound.pause();
        }
    }
    for (const boost::shared_ptr<SoundSource>& source : sources)
    {
        // Sources are muted before pausing; their gains come back only through
        // setListenerPosition.
        source->setVolume(0.0f);
        source->pauseAll();
    }
}

void SoundSystem::resume()
{
    if (!paused)
        return;
    paused = false;
    for (auto& entry : namedSounds)
    {
        Sound& sound = *entry.second;
        // Named sounds regain the full volume at once, whether or not they restart.
        sound.setVolume(getFullVolume());
        if (sound.getResumeFlag())
        {
            sound.setResumeFlag(false);
            sound.play();
        }
    }
    // Their volumes come back with the next listener update.
    for (const boost::shared_ptr<SoundSource>& source : sources)
        source->resumeAll();
}

void SoundSystem::setListenerPosition(const algebra::Vector3d& position)
{
    for (const boost::shared_ptr<SoundSource>& source : sources)
    {
        // A source without sounds has nothing to set, so its gain is not computed.
        if (source->getSoundCount() == 0)
            continue;
        // Volume 0.5 and master 0.8 give 0.4; attenuators returning 0.5 and 0.25 bring it to 0.4 ×
        // 0.5 × 0.25 = 0.05.
        float gain = getFullVolume();
        for (const boost::shared_ptr<SoundAttenuator>& attenuator : attenuators)
            gain *= attenuator->getGain(position, source->getPosition());
        source->setVolume(gain);
    }
    // Moved after the gains, which use the given position directly rather than the library's
    // listener.
    sf::Listener::setPosition(position.getX(), position.getY(), position.getZ());
}

void SoundSystem::setListenerDirection(const algebra::Vector3d& direction)
{
    sf::Listener::setDirection(direction.getX(), direction.getY(), direction.getZ());
}

float SoundSystem::getMasterVolume()
{
    return masterVolume;
}

void SoundSystem::setMasterVolume(float value)
{
    masterVolume = value;
    masterVolumeChanged()();
}

float SoundSystem::getFullVolume() const
{
    return volume * masterVolume;
}

void SoundSystem::applyVolumeToNamedSounds()
{
    const float fullVolume = getFullVolume();
    for (auto& entry : namedSounds)
        entry.second->setVolume(fullVolume);
}

void SoundSystem::removeSoundSource(SoundSource* source)
{
    releasedConnections.erase(source);
    // Matched by pointer identity, since the released signal passes only the raw pointer.
    sources.remove_if([source](const boost::shared_ptr<SoundSource>& entry) { return entry.get() == source; });
}

} // namespace audio

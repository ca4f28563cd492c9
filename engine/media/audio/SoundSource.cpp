/*
 * Keeps one object's positional sounds in a list and forwards its position and volume to each of
 * them. Pausing records a resume flag per sound, so resuming restarts only those that were
 * playing. A process-wide atomic counter follows every source made and destroyed. Release stops
 * and drops the sounds and then fires the released signal, through which the owning system lets go
 * of the source.
 */
#include "engine/media/audio/SoundSource.h"
#include "engine/media/audio/SoundSourceCount.h"

#include <atomic>

#include "engine/media/audio/Sound.h"
#include "engine/media/audio/SoundFactory.h"

namespace audio
{

namespace
{

std::atomic<std::size_t> liveSources{0};

} // namespace

SoundSource::SoundSource(boost::shared_ptr<SoundFactory> factory) : factory(factory)
{
    ++liveSources;
}

SoundSource::~SoundSource()
{
    --liveSources;
}

std::size_t liveSoundSourceCount()
{
    return liveSources;
}

boost::shared_ptr<Sound> SoundSource::createSound(const std::string& fileName)
{
    boost::shared_ptr<Sound> sound = factory->createSound(fileName, true, SoundFactory::BUFFERED);
    if (!sound)
        return sound;
    // Positional sounds start at zero; the system's listener update gives them the source's gain.
    sound->setVolume(0.0f);
    sounds.add(sound);
    return sound;
}

void SoundSource::setPosition(const algebra::Vector3d& value)
{
    position = value;
    for (const boost::shared_ptr<Sound>& sound : sounds)
        sound->setPosition(position);
}

void SoundSource::setVolume(float volume)
{
    for (const boost::shared_ptr<Sound>& sound : sounds)
        sound->setVolume(volume);
}

void SoundSource::pauseAll()
{
    for (const boost::shared_ptr<Sound>& sound : sounds)
    {
        // Cleared first, so a sound that stopped since an earlier pause is not restarted by a
        // stale flag.
        sound->setResumeFlag(false);
        if (sound->isPlaying())
        {
            sound->setResumeFlag(true);
            sound->pause();
        }
    }
}

void SoundSource::resumeAll()
{
    for (const boost::shared_ptr<Sound>& sound : sounds)
    {
        if (sound->getResumeFlag())
        {
            sound->setResumeFlag(false);
            sound->play();
        }
    }
}

void SoundSource::release()
{
    // The system may hold the last reference; stay alive until the signal returns.
    const boost::shared_ptr<SoundSource> self = weak_from_this().lock();
    pauseAll();
    // Stopped just before, so a sound still held elsewhere is left paused, not playing, once it
    // leaves the list.
    sounds.clear();
    released(this);
}

boost::signals2::connection SoundSource::connectReleased(const ReleasedSignal::slot_type& slot)
{
    return released.connect(slot);
}

} // namespace audio

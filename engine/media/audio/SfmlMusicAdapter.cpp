/*
 * Passes Sound calls on to a library music stream, and each call does nothing once release has
 * dropped the stream.
 */
#include "engine/media/audio/SfmlMusicAdapter.h"

#include <SFML/Audio/Music.hpp>

#include "engine/core/algebra/Vector3d.h"

namespace audio
{

SfmlMusicAdapter::SfmlMusicAdapter(boost::shared_ptr<sf::Music> stream, bool positional) : stream(stream)
{
    // A non-positional sound is tied to the listener, so it plays where the listener is.
    stream->setRelativeToListener(!positional);
    stream->setLoop(false);
}

SfmlMusicAdapter::~SfmlMusicAdapter() = default;

void SfmlMusicAdapter::setVolume(float volume)
{
    if (stream)
        stream->setVolume(getVolumeFactor() * 100.0f * volume);
}

void SfmlMusicAdapter::setLoop(bool loop)
{
    if (stream)
        stream->setLoop(loop);
}

void SfmlMusicAdapter::setPitch(float pitch)
{
    if (stream)
        stream->setPitch(pitch);
}

void SfmlMusicAdapter::setPosition(const algebra::Vector3d& position)
{
    if (stream)
        stream->setPosition(position.getX(), position.getY(), position.getZ());
}

bool SfmlMusicAdapter::isStreamed()
{
    return true;
}

void SfmlMusicAdapter::play()
{
    // A paused stream resumes from where it was; a playing one is left alone.
    if (stream && !isPlaying())
        stream->play();
}

void SfmlMusicAdapter::pause()
{
    if (stream)
        stream->pause();
}

void SfmlMusicAdapter::stop()
{
    if (stream)
        stream->stop();
}

bool SfmlMusicAdapter::isPlaying()
{
    return stream && stream->getStatus() == sf::Music::Playing;
}

void SfmlMusicAdapter::release()
{
    // The stream is freed here if this adapter holds its last reference.
    stream.reset();
}

float SfmlMusicAdapter::getVolume() const
{
    // A released sound reports 0.
    return stream ? stream->getVolume() : 0.0f;
}

} // namespace audio

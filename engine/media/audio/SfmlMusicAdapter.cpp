#include "engine/media/audio/SfmlMusicAdapter.h"

#include <SFML/Audio/Music.hpp>

#include "engine/core/algebra/Vector3d.h"

namespace audio
{

SfmlMusicAdapter::SfmlMusicAdapter(boost::shared_ptr<sf::Music> stream, bool positional) : stream(stream)
{
    stream->setRelativeToListener(!positional);
    stream->setLoop(false);
}

SfmlMusicAdapter::~SfmlMusicAdapter() = default;

void SfmlMusicAdapter::setVolume(float volume)
{
    stream->setVolume(getVolumeFactor() * 100.0f * volume);
}

void SfmlMusicAdapter::setLoop(bool loop)
{
    stream->setLoop(loop);
}

void SfmlMusicAdapter::setPitch(float pitch)
{
    stream->setPitch(pitch);
}

void SfmlMusicAdapter::setPosition(const algebra::Vector3d& position)
{
    stream->setPosition(position.getX(), position.getY(), position.getZ());
}

bool SfmlMusicAdapter::isStreamed()
{
    return true;
}

void SfmlMusicAdapter::play()
{
    if (!isPlaying())
        stream->play();
}

void SfmlMusicAdapter::pause()
{
    stream->pause();
}

void SfmlMusicAdapter::stop()
{
    stream->stop();
}

bool SfmlMusicAdapter::isPlaying()
{
    return stream->getStatus() == sf::Music::Playing;
}

float SfmlMusicAdapter::getVolume() const
{
    return stream->getVolume();
}

} // namespace audio

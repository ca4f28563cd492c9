/*
 * Plays a decoded buffer through a library player that is created on play and dropped on stop.
 * Loop, pitch, position and volume are kept in fields, so a new player starts with the latest
 * values.
 */
#include "engine/media/audio/SfmlSoundAdapter.h"

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

namespace audio
{

SfmlSoundAdapter::SfmlSoundAdapter(boost::shared_ptr<sf::SoundBuffer> buffer, bool positional)
    : buffer(buffer), relativeToListener(!positional)
{
}

// Members are destroyed in reverse order, so the buffer would go before the player. Dropping the
// player here avoids that.
SfmlSoundAdapter::~SfmlSoundAdapter()
{
    // The player lets go of the buffer before the buffer can go.
    stop();
}

void SfmlSoundAdapter::setVolume(float value)
{
    volume = getVolumeFactor() * 100.0f * value;
    // A finished one-shot gives its player back here, at the next listener update.
    if (player && player->getStatus() == sf::Sound::Stopped)
        player.reset();
    if (player)
        player->setVolume(volume);
}

void SfmlSoundAdapter::setLoop(bool value)
{
    loop = value;
    if (player)
        player->setLoop(loop);
}

void SfmlSoundAdapter::setPitch(float value)
{
    pitch = value;
    if (player)
        player->setPitch(pitch);
}

void SfmlSoundAdapter::setPosition(const algebra::Vector3d& value)
{
    position = value;
    if (player)
        player->setPosition(position.getX(), position.getY(), position.getZ());
}

bool SfmlSoundAdapter::isStreamed()
{
    return false;
}

void SfmlSoundAdapter::play()
{
    // A released sound has no buffer and stays silent.
    if (isPlaying() || !buffer)
        return;
    if (!player)
    {
        player.reset(new sf::Sound());
        player->setBuffer(*buffer);
        player->setRelativeToListener(relativeToListener);
        player->setLoop(loop);
        player->setPitch(pitch);
        player->setPosition(position.getX(), position.getY(), position.getZ());
        player->setVolume(volume);
    }
    player->play();
}

void SfmlSoundAdapter::pause()
{
    // Pausing keeps the player, so the next play resumes rather than restarts.
    if (player)
        player->pause();
}

void SfmlSoundAdapter::stop()
{
    if (!player)
        return;
    player->stop();
    // Because the player is dropped, the next play builds a fresh one and starts from the
    // beginning.
    player.reset();
}

bool SfmlSoundAdapter::isPlaying()
{
    return player && player->getStatus() == sf::Sound::Playing;
}

void SfmlSoundAdapter::release()
{
    stop();
    // stop comes first so that the player lets go of the buffer before the buffer is freed.
    buffer.reset();
}

} // namespace audio

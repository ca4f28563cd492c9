#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/core/algebra/Vector3d.h"
#include "engine/media/audio/Sound.h"

namespace sf
{
class Sound;
class SoundBuffer;
}

namespace audio
{

// A sound decoded into memory. It holds one of the library's players only while
// it plays or is paused: the library can play only so many at once.
class SfmlSoundAdapter : public Sound
{
public:
    SfmlSoundAdapter(boost::shared_ptr<sf::SoundBuffer> buffer, bool positional);
    ~SfmlSoundAdapter() override;

    void setVolume(float volume) override;
    void setLoop(bool loop) override;
    void setPitch(float pitch) override;
    void setPosition(const algebra::Vector3d& position) override;
    bool isStreamed() override;
    void play() override;
    void pause() override;
    void stop() override;
    bool isPlaying() override;
    void release() override;

    // On the library's scale of 0 to 100.
    float getVolume() const { return volume; }

private:
    boost::shared_ptr<sf::Sound> player;
    boost::shared_ptr<sf::SoundBuffer> buffer;
    bool relativeToListener;
    bool loop = false;
    float pitch = 1.0f;
    float volume = 100.0f;
    algebra::Vector3d position;
};

} // namespace audio

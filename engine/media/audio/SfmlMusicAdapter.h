#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/media/audio/Sound.h"

namespace sf
{
class Music;
}

namespace audio
{

// A sound read from its file while it plays; the file stays open for the sound's life.
class SfmlMusicAdapter : public Sound
{
public:
    SfmlMusicAdapter(boost::shared_ptr<sf::Music> stream, bool positional);
    ~SfmlMusicAdapter() override;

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
    float getVolume() const;

private:
    boost::shared_ptr<sf::Music> stream;
};

} // namespace audio

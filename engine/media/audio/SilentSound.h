#pragma once

#include "engine/media/audio/Sound.h"

namespace audio
{

// A sound on a machine without a sound device: it takes every call, holds
// nothing of the audio library and never plays.
class SilentSound : public Sound
{
public:
    explicit SilentSound(bool streamed) : streamed(streamed) {}

    void setVolume(float /*volume*/) override {}
    void setLoop(bool /*loop*/) override {}
    void setPitch(float /*pitch*/) override {}
    void setPosition(const algebra::Vector3d& /*position*/) override {}
    bool isStreamed() override { return streamed; }
    void play() override {}
    void pause() override {}
    void stop() override {}
    bool isPlaying() override { return false; }

private:
    bool streamed;
};

} // namespace audio

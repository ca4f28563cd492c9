#pragma once

#include <string>

#include "engine/media/audio/Sound.h"

namespace harness
{

// A sound that remembers what was asked of it. Every call of play counts in
// plays; like a real sound, one that plays is not started again, so starts
// counts only the calls that started a silent one.
class FakeSound : public audio::Sound
{
public:
    void setVolume(float value) override { volume = value; }
    void setLoop(bool value) override { loop = value; }
    void setPitch(float) override {}
    void setPosition(const algebra::Vector3d&) override {}
    bool isStreamed() override { return streamed; }
    void play() override
    {
        ++plays;
        if (!playing)
            ++starts;
        playing = true;
    }
    void pause() override
    {
        ++pauses;
        playing = false;
    }
    void stop() override
    {
        ++stops;
        playing = false;
    }
    bool isPlaying() override { return playing; }

    // The file the sound was made from, where a test names it.
    std::string name;
    bool streamed = false;
    // Never set until the code under test sets it.
    float volume = -1;
    bool loop = false;
    bool playing = false;
    int plays = 0;
    int starts = 0;
    int pauses = 0;
    int stops = 0;
};

} // namespace harness

#pragma once

namespace algebra
{
class Vector3d;
}

namespace audio
{

// A playable sound: a buffered one-shot or a streamed file (see SoundFactory).
class Sound
{
public:
    Sound() = default;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Volume 0 to 1, before the volume factor.
    virtual void setVolume(float volume) = 0;
    virtual void setLoop(bool loop) = 0;
    virtual void setPitch(float pitch) = 0;
    virtual void setPosition(const algebra::Vector3d& position) = 0;
    virtual bool isStreamed() = 0;
    // Starts or resumes; a sound that is already playing is not restarted.
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() = 0;
    // Lets go of the audio library's objects for good: the library must not
    // outlive them. The sound is silent from then on.
    virtual void release() {}
    virtual ~Sound() = default;

    float getVolumeFactor() const { return volumeFactor; }

    // Set when a pause of the sound's system or source interrupted it, so that the
    // matching resume knows to restart it.
    bool getResumeFlag() const { return resumeFlag; }
    void setResumeFlag(bool value) { resumeFlag = value; }

private:
    float volumeFactor = 1.0f;
    bool resumeFlag = false;
};

} // namespace audio

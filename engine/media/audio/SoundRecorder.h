#pragma once

#include <atomic>

#include <boost/shared_ptr.hpp>

#include <SFML/Audio/SoundRecorder.hpp>

#include "engine/media/audio/SoundChunk.h"

namespace audio
{

// Microphone capture with a voice-activation gate. Captured blocks arrive on the
// library's capture thread; those that pass the gate go to processSamples.
// A derived recorder must call stop() in its own destructor, so that the capture
// thread no longer calls processSamples once the derived part is gone.
class SoundRecorder : public sf::SoundRecorder
{
public:
    SoundRecorder();
    ~SoundRecorder() override;

    // Threshold on the 16-bit sample scale; set from the main thread while
    // capture runs, read once per block.
    std::atomic<int> level{1000};
    // Written only while the recorder is stopped; false lets every block through.
    std::atomic<bool> voiceActivation{true};

protected:
    bool onProcessSamples(const sf::Int16* samples, std::size_t sampleCount) override;
    // The owner's consumer of accepted blocks; false stops the capture.
    virtual bool processSamples(boost::shared_ptr<SoundChunk> chunk) = 0;
};

} // namespace audio

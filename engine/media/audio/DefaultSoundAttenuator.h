#pragma once

#include "engine/media/audio/SoundAttenuator.h"

namespace audio
{

// Full gain up to minDistance, then an inverse-distance fall-off, and silence
// beyond maxDistance.
class DefaultSoundAttenuator : public SoundAttenuator
{
public:
    DefaultSoundAttenuator(float minDistance, float maxDistance, float rolloff);

    float getGain(const algebra::Vector3d& listener, const algebra::Vector3d& source) override;

private:
    float minDistance;
    float maxDistance;
    float rolloff;
};

} // namespace audio

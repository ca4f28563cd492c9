/*
 * Turns the distance between listener and source into a gain between 0 and 1.
 */
#include "engine/media/audio/DefaultSoundAttenuator.h"

#include "engine/core/algebra/Vector3d.h"

namespace audio
{

DefaultSoundAttenuator::DefaultSoundAttenuator(float minDistance, float maxDistance, float rolloff)
    : minDistance(minDistance), maxDistance(maxDistance), rolloff(rolloff)
{
}

float DefaultSoundAttenuator::getGain(const algebra::Vector3d& listener, const algebra::Vector3d& source)
{
    const float distance = (source - listener).length();
    if (distance > maxDistance)
        return 0.0f;
    if (distance < minDistance)
        return 1.0f;
    // Example: with minDistance 1 and rolloff 1, a distance of 3 gives 1 / (1 + 2), about 0.33. A
    // distance exactly at maxDistance is still heard.
    return minDistance / (minDistance + rolloff * (distance - minDistance));
}

} // namespace audio

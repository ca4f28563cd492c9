#pragma once

namespace algebra
{
class Vector3d;
}

namespace audio
{

// Decides how loud a source is heard from where the listener stands.
class SoundAttenuator
{
public:
    // Normally 0 to 1.
    virtual float getGain(const algebra::Vector3d& listener, const algebra::Vector3d& source) = 0;
    virtual ~SoundAttenuator() = default;
};

} // namespace audio

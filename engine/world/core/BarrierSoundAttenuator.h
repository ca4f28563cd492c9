#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/media/audio/SoundAttenuator.h"

namespace physics
{
class CollisionTester;
}

namespace core
{

// Damps a sound by what stands between it and the listener. Two hits cost
// nothing (the bodies at the ray's ends, the source's own and the listener's);
// each further one multiplies the gain by the factor.
class BarrierSoundAttenuator : public audio::SoundAttenuator
{
public:
    BarrierSoundAttenuator(boost::shared_ptr<physics::CollisionTester> collisionTester, float factor);

    float getGain(const algebra::Vector3d& listener, const algebra::Vector3d& source) override;

private:
    boost::shared_ptr<physics::CollisionTester> collisionTester;
    float factor;
};

} // namespace core

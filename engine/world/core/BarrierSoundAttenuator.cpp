/*
 * Casts a ray from the sound's source to the listener, counts every body it hits and turns that
 * count into a gain.
 */
#include "engine/world/core/BarrierSoundAttenuator.h"

#include <cmath>

#include "engine/world/physics/AllHitsRayResultCallback.h"
#include "engine/world/physics/CollisionTester.h"
#include "engine/world/physics/Conversions.h"

namespace core
{

namespace
{
// Hits that leave the sound as it is.
const int FREE_HITS = 2;
} // namespace

BarrierSoundAttenuator::BarrierSoundAttenuator(boost::shared_ptr<physics::CollisionTester> collisionTester,
                                               float factor)
    : collisionTester(collisionTester), factor(factor)
{
}

float BarrierSoundAttenuator::getGain(const algebra::Vector3d& listener, const algebra::Vector3d& source)
{
    physics::AllHitsRayResultCallback hits;
    // All hits are collected, not only the nearest, so each barrier on the way counts.
    collisionTester->rayTest(physics::toBtVector3(source), physics::toBtVector3(listener), hits);
    const int count = static_cast<int>(hits.getHits().size());
    if (count <= FREE_HITS)
        return 1.0f;
    // Example: five hits with factor 0.5 give 0.5 to the power 3, a gain of 0.125.
    return std::pow(factor, static_cast<float>(count - FREE_HITS));
}

} // namespace core

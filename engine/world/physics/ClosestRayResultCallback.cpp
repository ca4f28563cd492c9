/*
 * A closest-hit ray callback that skips every object in its ignore list before Bullet's closest
 * logic sees the hit.
 */
#include "engine/world/physics/ClosestRayResultCallback.h"

#include <algorithm>

namespace physics
{

ClosestRayResultCallback::ClosestRayResultCallback()
    : btCollisionWorld::ClosestRayResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0))
{
}

void ClosestRayResultCallback::addIgnored(const btCollisionObject* object)
{
    ignored.push_back(object);
}

btScalar ClosestRayResultCallback::addSingleResult(btCollisionWorld::LocalRayResult& rayResult,
                                                   bool normalInWorldSpace)
{
    // Returning 1 leaves the closest fraction unchanged. The lookup is linear, so a long ignore
    // list slows every hit.
    if (std::find(ignored.begin(), ignored.end(), rayResult.m_collisionObject) != ignored.end())
        return 1;
    return btCollisionWorld::ClosestRayResultCallback::addSingleResult(rayResult, normalInWorldSpace);
}

} // namespace physics

/*
 * A ray callback that drops hits on one object and keeps the nearest of the rest.
 */
#include "engine/world/physics/ClosestNotMeRayResultCallback.h"

namespace physics
{

ClosestNotMeRayResultCallback::ClosestNotMeRayResultCallback(const btCollisionObject* me)
    : btCollisionWorld::ClosestRayResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)), me(me)
{
}

btScalar ClosestNotMeRayResultCallback::addSingleResult(btCollisionWorld::LocalRayResult& rayResult,
                                                        bool normalInWorldSpace)
{
    // Returning 1 leaves the closest fraction and hit object untouched, so a ray starting inside
    // me still finds what lies beyond.
    if (rayResult.m_collisionObject == me)
        return 1;
    return btCollisionWorld::ClosestRayResultCallback::addSingleResult(rayResult, normalInWorldSpace);
}

} // namespace physics

/*
 * A sweep callback that drops hits on one object and keeps the nearest of the rest.
 */
#include "engine/world/physics/ClosestNotMeConvexResultCallback.h"

namespace physics
{

ClosestNotMeConvexResultCallback::ClosestNotMeConvexResultCallback(const btCollisionObject* me)
    : btCollisionWorld::ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)), me(me)
{
}

btScalar ClosestNotMeConvexResultCallback::addSingleResult(btCollisionWorld::LocalConvexResult& convexResult,
                                                           bool normalInWorldSpace)
{
    // Returning 1 leaves the closest fraction untouched, so the sweep looks past me to anything
    // behind it.
    if (convexResult.m_hitCollisionObject == me)
        return 1;
    return btCollisionWorld::ClosestConvexResultCallback::addSingleResult(convexResult, normalInWorldSpace);
}

} // namespace physics

/*
 * Narrows a convex sweep to the closest hit that is not the given object and whose world normal
 * faces the up vector by at least minSlopeDot; other hits are passed over before the base class
 * records anything.
 */
#include "engine/world/physics/KinematicClosestNotMeConvexResultCallback.h"

namespace physics
{

KinematicClosestNotMeConvexResultCallback::KinematicClosestNotMeConvexResultCallback(
    const btCollisionObject* me, const btVector3& up, btScalar minSlopeDot)
    : btCollisionWorld::ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)),
      me(me),
      up(up),
      minSlopeDot(minSlopeDot)
{
}

bool KinematicClosestNotMeConvexResultCallback::needsCollision(btBroadphaseProxy* proxy) const
{
    return proxy->m_clientObject != me && btCollisionWorld::ClosestConvexResultCallback::needsCollision(proxy);
}

btScalar KinematicClosestNotMeConvexResultCallback::addSingleResult(
    btCollisionWorld::LocalConvexResult& convexResult, bool normalInWorldSpace)
{
    if (convexResult.m_hitCollisionObject == me)
        return 1;
    const btVector3 normal =
        normalInWorldSpace
            ? convexResult.m_hitNormalLocal
            : convexResult.m_hitCollisionObject->getWorldTransform().getBasis() * convexResult.m_hitNormalLocal;
    // For example, with up (0, 1, 0) and 0.087, a wall normal (1, 0, 0) gives 0 and is skipped,
    // while a floor normal gives 1 and is kept.
    if (up.dot(normal) < minSlopeDot)
        return 1;
    // The base turns the normal into world space itself.
    return btCollisionWorld::ClosestConvexResultCallback::addSingleResult(convexResult, normalInWorldSpace);
}

} // namespace physics

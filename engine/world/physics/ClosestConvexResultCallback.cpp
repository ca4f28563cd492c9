/*
 * A closest-hit sweep callback that skips every object in its ignore list and lets Bullet's
 * closest logic keep the nearest remaining hit.
 */
#include "engine/world/physics/ClosestConvexResultCallback.h"

#include <algorithm>

namespace physics
{

// The zero end points are unused here, because the sweep's transforms come from the test call.
ClosestConvexResultCallback::ClosestConvexResultCallback()
    : btCollisionWorld::ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0))
{
}

void ClosestConvexResultCallback::addIgnored(const btCollisionObject* object)
{
    ignored.push_back(object);
}

btScalar ClosestConvexResultCallback::addSingleResult(btCollisionWorld::LocalConvexResult& convexResult,
                                                      bool normalInWorldSpace)
{
    // Returning 1 for an ignored hit leaves the closest fraction unchanged. The lookup is linear
    // in the length of the list.
    if (std::find(ignored.begin(), ignored.end(), convexResult.m_hitCollisionObject) != ignored.end())
        return 1;
    return btCollisionWorld::ClosestConvexResultCallback::addSingleResult(convexResult, normalInWorldSpace);
}

} // namespace physics

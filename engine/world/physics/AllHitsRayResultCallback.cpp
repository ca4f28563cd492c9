/*
 * Records every ray hit in order. It also sets m_collisionObject to the latest hit, so hasHit
 * reports true once anything is hit.
 */
#include "engine/world/physics/AllHitsRayResultCallback.h"

namespace physics
{

btScalar AllHitsRayResultCallback::addSingleResult(btCollisionWorld::LocalRayResult& rayResult,
                                                   bool /*normalInWorldSpace*/)
{
    hits.push_back(rayResult.m_collisionObject);
    m_collisionObject = rayResult.m_collisionObject;
    return rayResult.m_hitFraction;
}

} // namespace physics

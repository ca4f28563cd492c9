#pragma once

#include <cmath>

#include <BulletCollision/CollisionShapes/btConvexShape.h>

namespace physics
{

// Half the upright height of a shape, from its bounding box: how far a
// character's centre sits above its feet.
inline float halfHeight(const btConvexShape& shape)
{
    btTransform identity;
    identity.setIdentity();
    btVector3 min;
    btVector3 max;
    shape.getAabb(identity, min, max);
    return std::fabs(max.y() - min.y()) * 0.5f;
}

} // namespace physics

/*
 * Converts between the engine's algebra vectors and quaternions and Bullet's math types, and
 * builds Bullet transforms from a position and an optional orientation.
 */
#include "engine/world/physics/Conversions.h"

namespace physics
{

btVector3 toBtVector3(const algebra::Vector3d& vector)
{
    return btVector3(vector.getX(), vector.getY(), vector.getZ());
}

btQuaternion toBtQuaternion(const algebra::Quaternion& quaternion)
{
    return btQuaternion(quaternion.getX(), quaternion.getY(), quaternion.getZ(), quaternion.getW());
}

algebra::Quaternion fromBtQuaternion(const btQuaternion& quaternion)
{
    // Bullet's quaternion constructor takes w last, while the algebra quaternion is built here
    // with w first, so the two conversions reorder the components.
    return algebra::Quaternion(quaternion.getW(), quaternion.getX(), quaternion.getY(), quaternion.getZ());
}

btTransform makeTransform(const algebra::Vector3d& origin)
{
    return btTransform(btQuaternion::getIdentity(), toBtVector3(origin));
}

btTransform makeTransform(const algebra::Vector3d& origin, const algebra::Quaternion& orientation)
{
    return btTransform(toBtQuaternion(orientation), toBtVector3(origin));
}

} // namespace physics

/*
 * Copies vectors and quaternions component by component between Ogre's types and the algebra
 * library's, so both can share positions and rotations.
 */
#include "engine/world/generic_game/Conversions.h"

namespace generic_game
{

Ogre::Vector3 toOgreVector3(const algebra::Vector3d& vector)
{
    return Ogre::Vector3(vector.getX(), vector.getY(), vector.getZ());
}

algebra::Vector3d toVector3d(const Ogre::Vector3& vector)
{
    return algebra::Vector3d(vector.x, vector.y, vector.z);
}

Ogre::Quaternion toOgreQuaternion(const algebra::Quaternion& quaternion)
{
    // Ogre's quaternion constructor takes w first, the same order read here.
    return Ogre::Quaternion(quaternion.getW(), quaternion.getX(), quaternion.getY(), quaternion.getZ());
}

algebra::Quaternion toQuaternion(const Ogre::Quaternion& quaternion)
{
    return algebra::Quaternion(quaternion.w, quaternion.x, quaternion.y, quaternion.z);
}

} // namespace generic_game

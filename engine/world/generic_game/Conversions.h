/*
 * Declares the four conversions between Ogre's vector and quaternion types and the algebra
 * library's, one for each direction.
 */
#pragma once

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include "engine/core/algebra/Quaternion.h"
#include "engine/core/algebra/Vector3d.h"

namespace generic_game
{

Ogre::Vector3 toOgreVector3(const algebra::Vector3d& vector);
algebra::Vector3d toVector3d(const Ogre::Vector3& vector);
Ogre::Quaternion toOgreQuaternion(const algebra::Quaternion& quaternion);
algebra::Quaternion toQuaternion(const Ogre::Quaternion& quaternion);

} // namespace generic_game

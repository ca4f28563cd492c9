/*
 * Declares the conversions between algebra vectors and quaternions and their Bullet counterparts,
 * plus the transform helpers; without an orientation the transform's rotation is the identity.
 */
#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/core/algebra/Quaternion.h"
#include "engine/core/algebra/Vector3d.h"

namespace physics
{

btVector3 toBtVector3(const algebra::Vector3d& vector);
btQuaternion toBtQuaternion(const algebra::Quaternion& quaternion);
algebra::Quaternion fromBtQuaternion(const btQuaternion& quaternion);
btTransform makeTransform(const algebra::Vector3d& origin);
btTransform makeTransform(const algebra::Vector3d& origin, const algebra::Quaternion& orientation);

} // namespace physics

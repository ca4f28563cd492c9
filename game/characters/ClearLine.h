#pragma once

#include <vector>

#include <boost/shared_ptr.hpp>

#include "engine/core/algebra/Vector3d.h"

class btCollisionObject;

namespace physics
{
class CollisionTester;
}

namespace tolvek
{

// True when a ray between the two points meets nothing of the default and
// static groups (filter mask 3) but the objects it ignores.
bool clearLine(physics::CollisionTester& tester, const algebra::Vector3d& from, const algebra::Vector3d& to,
               const std::vector<const btCollisionObject*>& ignored = {});

} // namespace tolvek

/*
 * Casts a ray between two points and reports whether nothing blocks it.
 */
#include "game/characters/ClearLine.h"

#include "engine/world/physics/ClosestRayResultCallback.h"
#include "engine/world/physics/CollisionTester.h"
#include "engine/world/physics/Conversions.h"

namespace tolvek
{


bool clearLine(physics::CollisionTester& tester, const algebra::Vector3d& from, const algebra::Vector3d& to,
               const std::vector<const btCollisionObject*>& ignored)
{
    physics::ClosestRayResultCallback result;
    // Only objects in the default or static groups can stop the ray; other groups let it through.
    result.m_collisionFilterMask = btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::StaticFilter;
    for (const btCollisionObject* object : ignored)
        result.addIgnored(object);
    tester.rayTest(physics::toBtVector3(from), physics::toBtVector3(to), result);
    return !result.hasHit();
}

} // namespace tolvek

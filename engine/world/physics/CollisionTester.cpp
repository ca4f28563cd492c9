/*
 * Forwards ray, sweep and contact queries to one Bullet collision world, which it keeps alive.
 * Results come back through the caller's callback, and the ray and sweep calls also report whether
 * it caught a hit.
 */
#include "engine/world/physics/CollisionTester.h"

namespace physics
{

CollisionTester::CollisionTester(boost::shared_ptr<btCollisionWorld> world) : world(world.get()), worldOwner(world)
{
}

bool CollisionTester::rayTest(const btVector3& from, const btVector3& to,
                              btCollisionWorld::RayResultCallback& callback)
{
    world->rayTest(from, to, callback);
    return callback.hasHit();
}

bool CollisionTester::convexSweepTest(const btConvexShape* shape, const btTransform& from, const btTransform& to,
                                      btCollisionWorld::ConvexResultCallback& callback)
{
    // The last argument is Bullet's allowed CCD penetration, set to 0 here.
    world->convexSweepTest(shape, from, to, callback, 0);
    return callback.hasHit();
}

bool CollisionTester::convexSweepTest(boost::shared_ptr<btConvexShape> shape, const btTransform& from,
                                      const btTransform& to, btCollisionWorld::ConvexResultCallback& callback)
{
    // The shared pointer only lends the shape for this one call.
    return convexSweepTest(shape.get(), from, to, callback);
}

void CollisionTester::contactTest(boost::shared_ptr<btCollisionObject> object,
                                  btCollisionWorld::ContactResultCallback& callback)
{
    // Returns nothing: the contacts live only in the callback the caller passed in.
    world->contactTest(object.get(), callback);
}

} // namespace physics

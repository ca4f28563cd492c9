#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <boost/shared_ptr.hpp>

namespace physics
{

// Ray, sweep and contact questions to one collision world.
class CollisionTester
{
public:
    explicit CollisionTester(boost::shared_ptr<btCollisionWorld> world);
    virtual ~CollisionTester() = default;

    // True when the callback holds a hit object afterwards.
    bool rayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& callback);
    // True when the callback's closest fraction ends below 1.
    bool convexSweepTest(const btConvexShape* shape, const btTransform& from, const btTransform& to,
                         btCollisionWorld::ConvexResultCallback& callback);
    bool convexSweepTest(boost::shared_ptr<btConvexShape> shape, const btTransform& from, const btTransform& to,
                         btCollisionWorld::ConvexResultCallback& callback);
    void contactTest(boost::shared_ptr<btCollisionObject> object, btCollisionWorld::ContactResultCallback& callback);

private:
    btCollisionWorld* world;
    // Keeps the world alive as long as the tester.
    boost::shared_ptr<btCollisionWorld> worldOwner;
};

} // namespace physics

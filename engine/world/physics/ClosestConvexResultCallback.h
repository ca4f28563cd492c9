#pragma once

#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

namespace physics
{

// The closest sweep hit on anything but the objects in its ignore list.
class ClosestConvexResultCallback : public btCollisionWorld::ClosestConvexResultCallback
{
public:
    ClosestConvexResultCallback();

    void addIgnored(const btCollisionObject* object);

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& convexResult,
                             bool normalInWorldSpace) override;

private:
    std::vector<const btCollisionObject*> ignored;
};

} // namespace physics

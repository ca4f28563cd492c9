#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

namespace physics
{

// The closest sweep hit on anything but one object.
class ClosestNotMeConvexResultCallback : public btCollisionWorld::ClosestConvexResultCallback
{
public:
    explicit ClosestNotMeConvexResultCallback(const btCollisionObject* me);

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& convexResult,
                             bool normalInWorldSpace) override;

private:
    const btCollisionObject* me;
};

} // namespace physics

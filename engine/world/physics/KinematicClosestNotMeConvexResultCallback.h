#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

namespace physics
{

// The character controller's sweep: the closest hit on anything but its own
// ghost, among surfaces that face the given up vector at least as much as the
// minimum slope dot.
class KinematicClosestNotMeConvexResultCallback : public btCollisionWorld::ClosestConvexResultCallback
{
public:
    KinematicClosestNotMeConvexResultCallback(const btCollisionObject* me, const btVector3& up,
                                              btScalar minSlopeDot);

    // The own ghost is turned away before the shapes are compared at all.
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& convexResult,
                             bool normalInWorldSpace) override;

private:
    const btCollisionObject* me;
    btVector3 up;
    btScalar minSlopeDot;
};

} // namespace physics

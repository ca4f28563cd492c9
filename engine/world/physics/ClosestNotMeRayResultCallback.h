#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

namespace physics
{

// The closest hit on anything but one object, typically the caster's own ghost.
class ClosestNotMeRayResultCallback : public btCollisionWorld::ClosestRayResultCallback
{
public:
    explicit ClosestNotMeRayResultCallback(const btCollisionObject* me);

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& rayResult, bool normalInWorldSpace) override;

private:
    const btCollisionObject* me;
};

} // namespace physics

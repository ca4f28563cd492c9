#pragma once

#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

namespace physics
{

// The closest hit on anything but the objects in its ignore list. The ray's end
// points stay at zero: users compute points from the hit fraction.
class ClosestRayResultCallback : public btCollisionWorld::ClosestRayResultCallback
{
public:
    ClosestRayResultCallback();

    void addIgnored(const btCollisionObject* object);

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& rayResult, bool normalInWorldSpace) override;

private:
    std::vector<const btCollisionObject*> ignored;
};

} // namespace physics

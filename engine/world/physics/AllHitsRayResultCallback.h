#pragma once

#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

namespace physics
{

// Every object the ray reports, in report order, duplicates kept; used to count
// what lies between a sound and its listener.
class AllHitsRayResultCallback : public btCollisionWorld::RayResultCallback
{
public:
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& rayResult, bool normalInWorldSpace) override;

    const std::vector<const btCollisionObject*>& getHits() const { return hits; }

private:
    std::vector<const btCollisionObject*> hits;
};

} // namespace physics

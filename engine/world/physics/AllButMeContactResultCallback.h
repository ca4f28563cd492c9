#pragma once

#include <set>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

namespace physics
{

// Gathers every object that touches a given one, each once however many
// contact points it has.
class AllButMeContactResultCallback : public btCollisionWorld::ContactResultCallback
{
public:
    explicit AllButMeContactResultCallback(const btCollisionObject* me);

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* object0, int partId0,
                             int index0, const btCollisionObjectWrapper* object1, int partId1,
                             int index1) override;

    const std::set<const btCollisionObject*>& getTouching() const { return touching; }

private:
    void addUnlessMe(const btCollisionObject* object);

    const btCollisionObject* me;
    std::set<const btCollisionObject*> touching;
};

} // namespace physics

/*
 * Collects every collision object reported by a contact test, except the one it was built for,
 * into a set, so each object that touches it appears once.
 */
#include "engine/world/physics/AllButMeContactResultCallback.h"

namespace physics
{

AllButMeContactResultCallback::AllButMeContactResultCallback(const btCollisionObject* me) : me(me)
{
}

btScalar AllButMeContactResultCallback::addSingleResult(btManifoldPoint& /*point*/,
                                                        const btCollisionObjectWrapper* object0, int, int,
                                                        const btCollisionObjectWrapper* object1, int, int)
{
    // Either side of a contact pair can be me, so both sides are checked.
    addUnlessMe(object0->getCollisionObject());
    addUnlessMe(object1->getCollisionObject());
    return 1;
}

void AllButMeContactResultCallback::addUnlessMe(const btCollisionObject* object)
{
    if (object != me)
        touching.insert(object);
}

} // namespace physics

/*
 * Creates the ghost at the identity transform with the given shape; setShape keeps the member and
 * the ghost on the same shape, and the member's shared ownership keeps alive the shape the ghost
 * points to.
 */
#include "engine/world/physics/KinematicEntity.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

namespace physics
{

KinematicEntity::KinematicEntity(boost::shared_ptr<btConvexShape> shape)
    : ghost(new btPairCachingGhostObject()), shape(shape)
{
    ghost->setWorldTransform(btTransform::getIdentity());
    ghost->setCollisionShape(shape.get());
}

KinematicEntity::~KinematicEntity() = default;

void KinematicEntity::setShape(boost::shared_ptr<btConvexShape> newShape)
{
    shape = newShape;
    ghost->setCollisionShape(shape.get());
}

} // namespace physics

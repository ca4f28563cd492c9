/*
 * Tests whether a world point lies inside an exit object's shape. The point is moved into the
 * object's frame and compared with the shape's axis-aligned bounds there.
 */
#include "game/rules/GameEndingRoom.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/core/algebra/Quaternion.h"
#include "engine/world/old_entities/Object.h"

namespace tolvek
{

GameEndingRoom::GameEndingRoom(boost::shared_ptr<old_entities::Object> object)
    : objectId(object->getId()), object(object)
{
}

bool GameEndingRoom::contains(const algebra::Vector3d& position) const
{
    const boost::shared_ptr<btCollisionShape> shape = object->getCollisionShape();
    if (!shape)
        return false;
    // This undoes the object's placement; for example, with no rotation and the object at
    // (10,0,0), world (11,2,0) becomes local (1,2,0).
    const algebra::Vector3d local =
        algebra::conjugate(object->getOrientation()) * (position - object->getPosition());
    btVector3 min;
    btVector3 max;
    // Taken under the identity transform, these are the shape's bounds in its own frame, so the
    // test checks that box and not the exact shape.
    shape->getAabb(btTransform::getIdentity(), min, max);
    return min.x() < local.getX() && local.getX() < max.x() && min.y() < local.getY() && local.getY() < max.y() &&
           min.z() < local.getZ() && local.getZ() < max.z();
}

} // namespace tolvek

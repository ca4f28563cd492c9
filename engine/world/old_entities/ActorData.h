/*
 * Extends the entity description with the convex shape, step height and jump speed that actor
 * controllers are built from.
 */
#pragma once

#include <BulletCollision/CollisionShapes/btConvexShape.h>

#include "engine/world/old_entities/EntityData.h"

namespace old_entities
{

// A parsed ".actor" entry.
struct ActorData : public EntityData
{
    boost::shared_ptr<btConvexShape> shape;
    float stepHeight = 0;
    float jumpSpeed = 0;
};

} // namespace old_entities

#pragma once

#include <string>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/world/old_entities/EntityData.h"

namespace old_entities
{

// A parsed ".object" entry.
struct ObjectData : public EntityData
{
    std::string collisionSoundEffect;
    std::string unlockSoundEffect;
    // Empty when the object has no body.
    boost::shared_ptr<btCollisionShape> shape;
    bool hasBody = false;
    bool isKinematic = false;
    bool castsShadows = true;
    bool locked = false;
    float mass = 0;
};

} // namespace old_entities

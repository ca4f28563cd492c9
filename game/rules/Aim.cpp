/*
 * Turns the camera's view into a physics hit and keeps a non-owning hold on the aimed entity.
 * aimFromCamera stretches the look direction, takes the nearest hit that is not the caster, and
 * maps the hit object to its entity through the user pointer. AimTarget ties its pointer to the
 * entity's destroyed signal.
 */
#include "game/rules/Aim.h"

#include <algorithm>
#include <cmath>

#include <OgreCamera.h>

#include "engine/world/old_entities/Entity.h"
#include "engine/world/physics/ClosestNotMeRayResultCallback.h"
#include "engine/world/physics/CollisionTester.h"

namespace tolvek
{

namespace
{

// Straight down the ray would be endless; this keeps it finite.
const float MIN_HORIZONTAL = 0.001f;

} // namespace

AimHit aimFromCamera(physics::CollisionTester& tester, Ogre::Camera* camera, const btCollisionObject* me,
                     float reach)
{
    const Ogre::Vector3 from = camera->getDerivedPosition();
    const Ogre::Vector3 look = camera->getDerivedDirection();
    // For example, look (0,-0.8,0.6) gives 0.6, so with reach 10 the ray runs 16.7 along look and
    // ends 10 units across the ground.
    const float horizontal = std::max(std::sqrt(look.x * look.x + look.z * look.z), MIN_HORIZONTAL);
    const Ogre::Vector3 to = from + look * (reach / horizontal);

    physics::ClosestNotMeRayResultCallback callback(me);
    const btVector3 start(from.x, from.y, from.z);
    const btVector3 end(to.x, to.y, to.z);
    AimHit hit;
    // With no hit, the AimHit comes back with a null entity and a default point.
    if (!tester.rayTest(start, end, callback) || !callback.m_collisionObject)
        return hit;
    hit.entity = static_cast<old_entities::Entity*>(callback.m_collisionObject->getUserPointer());
    // The hit point is the ray's start-to-end span interpolated by the closest hit fraction.
    const btVector3 point = start.lerp(end, callback.m_closestHitFraction);
    hit.point = algebra::Vector3d(point.x(), point.y(), point.z());
    return hit;
}

void AimTarget::set(old_entities::Entity* newEntity)
{
    // If the same live entity is set again, the connection is kept. Otherwise the old connection
    // is dropped first, so its destroy signal cannot clear the new target.
    if (newEntity == entity && alive.connected())
        return;
    alive.disconnect();
    entity = newEntity;
    // An entity that is already destroyed gets no connection, so get returns null for it at once.
    if (entity && !entity->isDestroyed())
        alive = entity->connectDestroyed([this](old_entities::Entity*) { alive.disconnect(); });
}

} // namespace tolvek

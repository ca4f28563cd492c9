/*
 * A monster attack that, when off cooldown, plays its clip and sweeps a sphere from the camera
 * along the view, taking the first living actor hit as its target. The target is kept as a raw
 * pointer guarded by a destroyed-signal connection, so getTarget returns null once that entity is
 * gone. coolDown must be fed the elapsed time before perform can succeed again.
 */
#include "game/characters/monsters/Attack.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <OgreCamera.h>

#include "engine/world/generic_character/CharacterData.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/physics/ClosestNotMeConvexResultCallback.h"
#include "engine/world/physics/CollisionTester.h"
#include "engine/world/physics/PhysicsSystem.h"

namespace tolvek
{

Attack::Attack(boost::shared_ptr<generic_character::CharacterData> data, const std::string& clipName,
               boost::shared_ptr<physics::PhysicsSystem> physics, Ogre::Camera* camera)
    : Action(data, clipName), physics(physics), camera(camera), sweepShape(new btSphereShape(SWEEP_RADIUS))
{
}

Attack::~Attack() = default;

bool Attack::perform()
{
    if (cooldown > 0)
        return false;
    playAnimation();
    // The cooldown is set before the sweep, so a miss still uses up the attack.
    cooldown = COOLDOWN;
    setTarget(sweep());
    return true;
}

old_entities::Entity* Attack::sweep() const
{
    const Ogre::Vector3 from = camera->getDerivedPosition();
    const Ogre::Vector3 to = sweepEnd(from, camera->getDerivedDirection(), reach);

    const btCollisionObject* me = data->actor->getCollisionObject().get();
    // The callback is built with the attacker's own collision object.
    physics::ClosestNotMeConvexResultCallback callback(me);
    const btTransform start(btQuaternion::getIdentity(), btVector3(from.x, from.y, from.z));
    const btTransform end(btQuaternion::getIdentity(), btVector3(to.x, to.y, to.z));
    if (!physics->getCollisionTester()->convexSweepTest(sweepShape, start, end, callback) ||
        !callback.m_hitCollisionObject)
        return nullptr;

    old_entities::Entity* hit = static_cast<old_entities::Entity*>(callback.m_hitCollisionObject->getUserPointer());
    // A hit with no entity, on something that is not an actor, or on an entity with the dead mask
    // gives no target.
    if (!hit || !hit->isActor() || hit->getMask() == DEAD_MASK)
        return nullptr;
    return hit;
}

Ogre::Vector3 Attack::sweepEnd(const Ogre::Vector3& from, const Ogre::Vector3& look, float reach)
{
    // Scales the look so the end lies reach away horizontally. With look (0.6, 0.8, 0) and reach
    // 2, horizontal is 0.6 and the end is from + (2, 2.67, 0). The floor keeps a straight up or
    // down look from dividing by zero.
    const float horizontal = std::max(std::sqrt(look.x * look.x + look.z * look.z), MIN_HORIZONTAL_LOOK);
    return from + look * (reach / horizontal);
}

void Attack::setTarget(old_entities::Entity* entity)
{
    // The old connection is cut first so that destroying a former target cannot affect the new
    // one.
    targetAlive.disconnect();
    target = entity;
    // The connection cuts itself when the entity is destroyed, and getTarget checks for that.
    if (target)
        targetAlive = target->connectDestroyed([this](old_entities::Entity*) { targetAlive.disconnect(); });
}

old_entities::Entity* Attack::getTarget() const
{
    return targetAlive.connected() ? target : nullptr;
}

int Attack::getTargetId() const
{
    old_entities::Entity* entity = getTarget();
    return entity ? entity->getId() : -1;
}

void Attack::coolDown(float seconds)
{
    cooldown -= seconds;
    // Snaps to READY once the cooldown is spent.
    if (cooldown <= 0)
        cooldown = READY;
}

} // namespace tolvek

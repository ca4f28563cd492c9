/*
 * Gives every entity its placement, timed moves and teardown. Placement is read from and written
 * to the motion state, and any collision object's transform is moved along with it. moveTo and
 * rotateTo start interpolators, which onUpdate steps each frame through setPosition and
 * setOrientation. onDestroy takes the entity out of physics, off its scene node and away from its
 * sound before firing the destroyed signal, and a process-wide atomic counter follows construction
 * and destruction.
 */
#include "engine/world/old_entities/Entity.h"
#include "engine/world/old_entities/EntityCount.h"

#include <atomic>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "engine/media/audio/SoundSource.h"
#include "engine/world/old_entities/MotionState.h"
#include "engine/world/physics/Conversions.h"

namespace old_entities
{

namespace
{

// Raised in every constructor and lowered in every destructor, so it holds the entities
// constructed and not yet destroyed.
std::atomic<std::size_t> liveEntities{0};

} // namespace

Entity::Entity(Ogre::SceneNode* node, Ogre::Entity* entity, boost::shared_ptr<audio::SoundSource> soundSource,
               boost::shared_ptr<MotionState> motionState, int mask)
    : GraphicalEntity(node, entity), positionInterpolator(new algebra::Interpolator<algebra::Vector3d>()),
      orientationInterpolator(new algebra::Interpolator<algebra::Quaternion>()), soundSource(soundSource),
      motionState(motionState), mask(mask)
{
    ++liveEntities;
}

Entity::~Entity()
{
    --liveEntities;
}

std::size_t liveEntityCount()
{
    return liveEntities;
}

void Entity::setId(int value)
{
    id = value;
    motionState->setId(value);
}

algebra::Vector3d Entity::getPosition() const
{
    return motionState->getPosition();
}

algebra::Quaternion Entity::getOrientation() const
{
    return motionState->getOrientation();
}

algebra::Vector3d Entity::getDirection() const
{
    return getOrientation().zAxis();
}

algebra::Vector3d Entity::getLeftDirection() const
{
    return getOrientation().xAxis();
}

void Entity::setPosition(const algebra::Vector3d& position)
{
    // A destroyed entity keeps its last placement; every later set is ignored.
    if (isDestroyed())
        return;
    if (boost::shared_ptr<btCollisionObject> body = getCollisionObject())
    {
        body->getWorldTransform().setOrigin(physics::toBtVector3(position));
        // Waking the body lets the simulation take note of the new transform.
        body->activate(false);
    }
    motionState->setPosition(position, true);
    updated();
}

void Entity::setOrientation(const algebra::Quaternion& orientation)
{
    if (isDestroyed())
        return;
    if (boost::shared_ptr<btCollisionObject> body = getCollisionObject())
    {
        body->getWorldTransform().setRotation(physics::toBtQuaternion(orientation));
        body->activate(false);
    }
    motionState->setOrientation(orientation, true);
    updated();
}

void Entity::moveTo(const algebra::Vector3d& position, float seconds)
{
    if (seconds <= 0)
    {
        // Placing at once must also stop the interpolator, or the next onUpdate would pull the
        // entity back along the old move.
        setPosition(position);
        positionInterpolator->stop();
        return;
    }
    // The move eases from wherever the entity stands now.
    positionInterpolator->start(getPosition(), position, seconds);
}

void Entity::rotateTo(const algebra::Quaternion& orientation, float seconds)
{
    if (seconds <= 0)
    {
        setOrientation(orientation);
        orientationInterpolator->stop();
        return;
    }
    orientationInterpolator->start(getOrientation(), orientation, seconds);
}

boost::signals2::connection Entity::connectPhysicsDisabled(const EntitySignal::slot_type& slot)
{
    return physicsDisabledSignal.connect(slot);
}

boost::signals2::connection Entity::connectPhysicsEnabled(const EntitySignal::slot_type& slot)
{
    return physicsEnabledSignal.connect(slot);
}

boost::signals2::connection Entity::connectDestroyed(const EntitySignal::slot_type& slot)
{
    return destroyedSignal.connect(slot);
}

void Entity::onDestroy()
{
    // Physics goes first, so the physics-disabled signal fires before the destroyed one.
    disablePhysics();
    motionState->detachNode();
    soundSource->release();
    destroyedSignal(this);
}

void Entity::onUpdate(float dt)
{
    if (positionInterpolator->isRunning())
        setPosition(positionInterpolator->update(dt));
    if (orientationInterpolator->isRunning())
        setOrientation(orientationInterpolator->update(dt));
    boost::shared_ptr<btCollisionObject> object = getCollisionObject();
    // For a kinematic body, the body's transform is copied to the motion state after the
    // interpolators have moved it.
    if (object && (object->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT))
        motionState->setWorldTransform(object->getWorldTransform());
    // Runs last, so Actor's controller step sees the placement this update set.
    updatePhysics(dt);
}

} // namespace old_entities

#include "engine/world/old_entities/Actor.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include "engine/world/physics/KinematicCharacterController.h"
#include "engine/world/physics/PhysicsSystem.h"
#include "engine/world/physics/ShapeHeight.h"

namespace old_entities
{

Actor::Actor(Ogre::SceneNode* node, Ogre::Entity* entity, boost::shared_ptr<btPairCachingGhostObject> ghostObject,
             boost::shared_ptr<btConvexShape> convexShape,
             boost::shared_ptr<physics::KinematicCharacterController> controller,
             boost::shared_ptr<audio::SoundSource> soundSource, boost::shared_ptr<MotionState> motionState, int mask)
    : Entity(node, entity, soundSource, motionState, mask), convexShape(convexShape), ghostObject(ghostObject),
      controller(controller)
{
    ghostObject->setUserPointer(this);
}

Actor::~Actor() = default;

boost::shared_ptr<btCollisionObject> Actor::getCollisionObject() const
{
    return ghostObject;
}

void Actor::disablePhysics()
{
    if (!physicsEnabled)
        return;
    physicsEnabled = false;
    physicsDisabledSignal(this);
}

void Actor::enablePhysics()
{
    if (physicsEnabled)
        return;
    physicsEnabled = true;
    physicsEnabledSignal(this);
}

void Actor::setWalkVelocity(const algebra::Vector3d& velocity)
{
    controller->setWalkVelocity(velocity);
}

void Actor::jump(float strength)
{
    controller->jump(strength);
}

bool Actor::onGround() const
{
    return controller->onGround();
}

algebra::Vector3d Actor::getUp() const
{
    return controller->getUp();
}

boost::shared_ptr<btConvexShape> Actor::getCurrentShape() const
{
    return controller->getShape();
}

void Actor::setShape(boost::shared_ptr<btConvexShape> shape)
{
    if (isDestroyed())
        return;
    const float oldHalf = physics::halfHeight(*controller->getShape());
    const float newHalf = physics::halfHeight(*shape);
    const algebra::Vector3d offset = (newHalf - oldHalf) * getUp();
    controller->setShape(shape);
    moveTo(getPosition() + offset, -1);
}

void Actor::resetShape()
{
    setShape(convexShape);
}

void Actor::disableCollisions()
{
    disablePhysics();
    controller->setStaticOnly(true);
}

void Actor::enableCollisions()
{
    enablePhysics();
    controller->setStaticOnly(false);
}

void Actor::updatePhysics(float dt)
{
    // Out of the world the controller is stepped here, by no more time than
    // the world simulates in one update: a long frame (a machine that hung)
    // moves this actor no further than it moves every character in the world,
    // rather than the whole frame's walk in one jump.
    if (!physicsEnabled)
        controller->updateAction(controller->getWorld().get(),
                                 std::min(dt, physics::PhysicsSystem::longestUpdate()));
}

} // namespace old_entities

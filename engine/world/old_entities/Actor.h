#pragma once

#include <boost/shared_ptr.hpp>
#include <BulletCollision/CollisionShapes/btConvexShape.h>

#include "engine/world/old_entities/Entity.h"

class btPairCachingGhostObject;

namespace physics
{
class KinematicCharacterController;
}

namespace old_entities
{

// A walking character, moved by a kinematic character controller.
class Actor : public Entity
{
public:
    Actor(Ogre::SceneNode* node, Ogre::Entity* entity, boost::shared_ptr<btPairCachingGhostObject> ghostObject,
          boost::shared_ptr<btConvexShape> convexShape,
          boost::shared_ptr<physics::KinematicCharacterController> controller,
          boost::shared_ptr<audio::SoundSource> soundSource, boost::shared_ptr<MotionState> motionState, int mask);
    virtual ~Actor();

    bool isActor() const override { return true; }
    // Always the entry's shape, whatever setShape swapped in.
    boost::shared_ptr<btConvexShape> getConvexShape() override { return convexShape; }
    boost::shared_ptr<btCollisionShape> getCollisionShape() const override { return convexShape; }
    boost::shared_ptr<btCollisionObject> getCollisionObject() const override;
    void disablePhysics() override;
    void enablePhysics() override;

    boost::shared_ptr<physics::KinematicCharacterController> getController() const { return controller; }
    void setWalkVelocity(const algebra::Vector3d& velocity);
    void jump(float strength);
    bool onGround() const;
    algebra::Vector3d getUp() const;
    boost::shared_ptr<btConvexShape> getCurrentShape() const;
    // The feet stay where they were: the centre moves by the change of half-height.
    void setShape(boost::shared_ptr<btConvexShape> shape);
    void resetShape();
    // Out of the world, but still blocked by static geometry.
    void disableCollisions();
    void enableCollisions();

protected:
    // Out of the world the actor steps its controller itself.
    void updatePhysics(float dt) override;

private:
    boost::shared_ptr<btConvexShape> convexShape;
    boost::shared_ptr<btPairCachingGhostObject> ghostObject;
    boost::shared_ptr<physics::KinematicCharacterController> controller;
};

} // namespace old_entities

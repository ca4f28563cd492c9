#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/world/old_entities/Entity.h"

class btRigidBody;

namespace audio
{
class Sound;
}

namespace old_entities
{

// A prop, door, drawer, item or barricade, with or without a rigid body.
class Object : public Entity
{
public:
    static constexpr float MIN_MASS = 0.0001f;

    Object(Ogre::SceneNode* node, Ogre::Entity* entity, boost::shared_ptr<btRigidBody> rigidBody,
           boost::shared_ptr<btCollisionShape> collisionShape, boost::shared_ptr<audio::SoundSource> soundSource,
           boost::shared_ptr<MotionState> motionState, boost::shared_ptr<audio::Sound> collisionSound,
           boost::shared_ptr<audio::Sound> unlockSound, int mask, bool castShadows);
    // Without a body.
    Object(Ogre::SceneNode* node, Ogre::Entity* entity, boost::shared_ptr<audio::SoundSource> soundSource,
           boost::shared_ptr<MotionState> motionState, int mask, bool castShadows);
    virtual ~Object();

    bool isActor() const override { return false; }
    // A compound shape is swept as the hull of its children's boxes; a concave
    // shape has no convex form.
    boost::shared_ptr<btConvexShape> getConvexShape() override;
    boost::shared_ptr<btCollisionShape> getCollisionShape() const override;
    boost::shared_ptr<btCollisionObject> getCollisionObject() const override;
    void disablePhysics() override;
    void enablePhysics() override;
    void stopMotion() override;
    void syncKinematic();

    bool isStatic() const;
    bool isMassless() const { return mass < MIN_MASS; }
    float getMass() const { return mass; }
    // Frozen objects keep their mass for unfreeze but weigh nothing to physics.
    void freeze();
    void unfreeze(bool playSound);

    boost::shared_ptr<audio::Sound> getCollisionSound() const { return collisionSound; }
    boost::shared_ptr<audio::Sound> getUnlockSound() const { return unlockSound; }
    boost::shared_ptr<btRigidBody> getRigidBody() const { return rigidBody; }

private:
    bool canChangeMass() const { return rigidBody && mass >= MIN_MASS; }
    boost::shared_ptr<btConvexShape> makeCompoundHull() const;

    boost::shared_ptr<btCollisionShape> collisionShape;
    boost::shared_ptr<btConvexShape> convexShape;
    boost::shared_ptr<btRigidBody> rigidBody;
    boost::shared_ptr<audio::Sound> collisionSound;
    boost::shared_ptr<audio::Sound> unlockSound;
    float mass = 0;
};

} // namespace old_entities

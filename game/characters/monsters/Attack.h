#pragma once

#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include <OgreVector.h>

#include "engine/world/generic_character/Action.h"

class btSphereShape;

namespace Ogre
{
class Camera;
}

namespace old_entities
{
class Entity;
}

namespace physics
{
class PhysicsSystem;
}

namespace tolvek
{

// The monster's attack: plays the clip and sweeps a small sphere forward from
// the player's eyes to find the character in front. What is done to the
// target is the caller's matter.
class Attack : public generic_character::Action
{
public:
    static constexpr float SWEEP_RADIUS = 0.2f;
    // Horizontal reach, whatever the pitch.
    static constexpr float REACH = 1.4f;
    static constexpr float COOLDOWN = 0.75f;
    static constexpr float READY = -1.0f;
    // cos 80°: the steepest look the cameras allow. Steeper looks are swept as
    // this one, so the sweep stays finite and at most about 8.1 units long.
    static constexpr float MIN_HORIZONTAL_LOOK = 0.17364818f;
    static constexpr int DEAD_MASK = -1;

    Attack(boost::shared_ptr<generic_character::CharacterData> data, const std::string& clipName,
           boost::shared_ptr<physics::PhysicsSystem> physics, Ogre::Camera* camera);
    ~Attack() override;

    // False while cooling down: then nothing happens and the last target stays.
    bool perform();
    void run() override { perform(); }
    // The character the last sweep hit, or null. One removed since reads as null.
    old_entities::Entity* getTarget() const;
    // The entity id of the target, which is its character type; -1 without one.
    int getTargetId() const;

    // Where a sweep from the eyes along the look ends: the reach measured on the ground.
    static Ogre::Vector3 sweepEnd(const Ogre::Vector3& from, const Ogre::Vector3& look, float reach);

    // The local player's tick counts the cooldown down.
    void coolDown(float seconds);
    float getCooldown() const { return cooldown; }
    bool isReady() const { return cooldown <= 0; }

private:
    old_entities::Entity* sweep() const;
    void setTarget(old_entities::Entity* entity);

    boost::shared_ptr<physics::PhysicsSystem> physics;
    Ogre::Camera* camera;
    boost::shared_ptr<btSphereShape> sweepShape;
    old_entities::Entity* target = nullptr;
    // Gone once the target is destroyed or deleted.
    boost::signals2::scoped_connection targetAlive;
    float reach = REACH;
    float cooldown = READY;
};

} // namespace tolvek

#pragma once

#include <boost/shared_ptr.hpp>

namespace Ogre
{
class Camera;
}

namespace old_entities
{
class Actor;
}

namespace generic_game
{

// Turns the camera by yaw and pitch, never past a pitch limit, and turns the
// actor to face the camera's heading.
class CameraRotator
{
public:
    // The limit is in degrees; the camera starts along the actor's facing.
    CameraRotator(Ogre::Camera* camera, boost::shared_ptr<old_entities::Actor> actor, float maxPitchDegrees);
    virtual ~CameraRotator() = default;

    // Radians; positive yaw turns left, positive pitch looks up.
    void rotate(float yaw, float pitch);
    float getMaxPitch() const { return maxPitch; }

private:
    // The pitch that keeps the view's elevation within the limit.
    float clampPitch(float pitch) const;
    void turnActor();

    Ogre::Camera* camera;
    boost::shared_ptr<old_entities::Actor> actor;
    float maxPitch;
};

} // namespace generic_game

/*
 * Turns the camera by yaw and a limited pitch, then eases the actor toward the camera's heading.
 * rotate applies yaw, then pitch through clampPitch, which measures the view's elevation against
 * the actor's up vector, then turnActor, which rebuilds the actor's orientation from the new
 * camera direction.
 */
#include "engine/world/generic_game/CameraRotator.h"

#include <algorithm>
#include <cmath>

#include <OgreCamera.h>

#include "engine/world/generic_game/Conversions.h"
#include "engine/world/old_entities/Actor.h"

namespace generic_game
{

namespace
{

const float PI = 3.14159265358979f;
const float DEGREES_TO_HALF_TURNS = 0.0055555557f;
// Smaller pitches are input noise.
const float MIN_PITCH = 0.0001f;
const float ACTOR_TURN_SECONDS = 0.1f;

} // namespace

CameraRotator::CameraRotator(Ogre::Camera* camera, boost::shared_ptr<old_entities::Actor> actor,
                             float maxPitchDegrees)
    : camera(camera), actor(actor), maxPitch(PI * maxPitchDegrees * DEGREES_TO_HALF_TURNS)
{
    camera->setDirection(toOgreVector3(actor->getOrientation().zAxis()));
}

void CameraRotator::rotate(float yaw, float pitch)
{
    camera->yaw(Ogre::Radian(yaw));
    if (std::fabs(pitch) > MIN_PITCH)
        camera->pitch(Ogre::Radian(clampPitch(pitch)));
    turnActor();
}

float CameraRotator::clampPitch(float pitch) const
{
    const algebra::Vector3d direction = algebra::normalised(toVector3d(camera->getDirection()));
    const float a = algebra::dot(direction, actor->getUp());
    // A view exactly level has no signed elevation to go by.
    if (a == 0)
        return pitch;
    const float size = std::min(std::fabs(a), 1.0f);
    // Signed: positive when looking up.
    const float elevation = (PI / 2 - std::acos(size)) * size / a;
    if (std::fabs(elevation + pitch) > maxPitch)
        return std::fabs(pitch) / pitch * maxPitch - elevation;
    return pitch;
}

void CameraRotator::turnActor()
{
    const algebra::Vector3d up = actor->getUp();
    const algebra::Vector3d x = algebra::normalised(algebra::cross(up, toVector3d(camera->getDirection())));
    // The camera direction flattened square to up, so the actor only turns about its up axis.
    const algebra::Vector3d z = algebra::cross(x, up);
    actor->rotateTo(algebra::Quaternion(x, up, z), ACTOR_TURN_SECONDS);
}

} // namespace generic_game

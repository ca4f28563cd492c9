/*
 * Collects each update's look motion, the mouse's relative counts plus every joystick's secondary
 * stick, and passes it to rotate. rotate scales the motion and hands yaw and pitch to the rotator,
 * then fires the rotated signal.
 */
#include "engine/world/generic_game/CameraController.h"

#include <ois/OISMouse.h>

#include "engine/world/generic_game/CameraRotator.h"

namespace generic_game
{

CameraController::CameraController(boost::shared_ptr<CameraRotator> rotator, float sensitivity, float multiplier,
                                   bool invertX, bool invertY)
    : rotator(rotator), sensitivity(sensitivity), multiplier(multiplier), invertX(invertX), invertY(invertY)
{
}

void CameraController::rotate(int dx, int dy)
{
    float fx = 0;
    float fy = 0;
    // When disabled, both factors stay 0, but the rotator is still called with zero and rotated
    // still fires.
    if (enabled)
    {
        // Negative: motion to the right and downwards turns right and down.
        const float c = -(sensitivity * multiplier);
        // Example: sensitivity 0.2, multiplier 0.5 and dx 10 give a yaw of -1.0, or +1.0 when
        // invertX is set.
        fx = invertX ? -c : c;
        fy = invertY ? -c : c;
    }
    rotator->rotate(static_cast<float>(dx) * fx, static_cast<float>(dy) * fy);
    rotated();
}

bool CameraController::update(float /*dt*/)
{
    algebra::Vector3d motion;
    if (mouse)
    {
        const OIS::MouseState& state = mouse->getMouseState();
        motion = algebra::Vector3d(static_cast<float>(state.X.rel), static_cast<float>(state.Y.rel), 0);
    }
    for (const auto& entry : joysticks)
        motion += entry.second->getSecondaryStick();
    // The summed motion is truncated toward zero, so an x of 2.7 sends 2.
    rotate(static_cast<int>(motion.getX()), static_cast<int>(motion.getY()));
    return true;
}

boost::signals2::connection CameraController::connectRotated(const RotatedSignal::slot_type& slot)
{
    return rotated.connect(slot);
}

} // namespace generic_game

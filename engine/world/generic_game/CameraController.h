#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include "engine/media/input/InputHandler.h"

namespace generic_game
{

class CameraRotator;

// Turns look motion (mouse counts, the gamepads' second sticks) into yaw and
// pitch for the rotator: right and down by default.
class CameraController : public input::InputHandler
{
public:
    typedef boost::signals2::signal<void()> RotatedSignal;

    CameraController(boost::shared_ptr<CameraRotator> rotator, float sensitivity, float multiplier, bool invertX,
                     bool invertY);
    ~CameraController() override = default;

    // Counts with x to the right and y downwards.
    void rotate(int dx, int dy);
    bool update(float dt) override;

    // A disabled controller still turns the actor to the camera's heading.
    void setEnabled(bool value) { enabled = value; }
    bool isEnabled() const { return enabled; }
    boost::signals2::connection connectRotated(const RotatedSignal::slot_type& slot);

private:
    boost::shared_ptr<CameraRotator> rotator;
    RotatedSignal rotated;
    float sensitivity;
    float multiplier;
    bool invertX;
    bool invertY;
    bool enabled = true;
};

} // namespace generic_game

/*
 * Reads one gamepad's two sticks and first hat, and turns hat changes into button codes. Stick
 * axes keep their sign and are eased from the dead zone to full deflection, then scaled by
 * STICK_SCALE. The hat is read either as a step vector or, through updatePov, as presses and
 * releases of four codes at fixed offsets from the pad's base code.
 */
#include "engine/media/input/Joystick.h"

#include <cmath>

#include <ois/OISJoyStick.h>

#include "engine/core/algebra/Scalar.h"
#include "engine/media/input/ButtonCodes.h"

namespace input
{

namespace
{

// Sticks rest within this distance of the centre; smaller values read as 0.
const float STICK_DEAD_ZONE = 8000.0f;
const float STICK_FULL = 32768.0f;
const float STICK_SCALE = 10.0f;
const float POV_STEP = 10.0f;
// The hat directions in the order their changes are reported.
const int POV_DIRECTIONS[] = {OIS::Pov::North, OIS::Pov::South, OIS::Pov::East, OIS::Pov::West};

float stickValue(int axis)
{
    float value = static_cast<float>(axis);
    return algebra::sign(value) * STICK_SCALE * algebra::smoothstep(STICK_DEAD_ZONE, STICK_FULL, std::fabs(value));
}

// The first two directions set in bits, as codes.
void povCodes(const Joystick& joystick, int bits, int& first, int& second)
{
    // Directions are tried in POV_DIRECTIONS order; with three bits set, only the first two are
    // reported.
    first = second = 0;
    for (int direction : POV_DIRECTIONS)
    {
        if (!(bits & direction))
            continue;
        if (first == 0)
            first = joystick.getPovCode(direction);
        else if (second == 0)
            second = joystick.getPovCode(direction);
    }
}

} // namespace

Joystick::Joystick(int baseCode, OIS::JoyStick* device)
    : baseCode(baseCode), device(device), upCode(baseCode + POV_UP_OFFSET),
      downCode(baseCode + POV_DOWN_OFFSET), rightCode(baseCode + POV_RIGHT_OFFSET),
      leftCode(baseCode + POV_LEFT_OFFSET)
{
}

void Joystick::capture()
{
    device->capture();
}

algebra::Vector3d Joystick::getPrimaryStick() const
{
    const OIS::JoyStickState& state = device->getJoyStickState();
    // Both sticks need axes 0 to 3; a pad with fewer axes reads as centred.
    if (state.mAxes.size() < 4)
        return algebra::Vector3d(0, 0, 0);
    // x is taken from axis 1 and y from axis 0; the secondary stick likewise uses axis 3 for x and
    // 2 for y.
    return algebra::Vector3d(stickValue(state.mAxes[1].abs), stickValue(state.mAxes[0].abs), 0);
}

algebra::Vector3d Joystick::getSecondaryStick() const
{
    const OIS::JoyStickState& state = device->getJoyStickState();
    if (state.mAxes.size() < 4)
        return algebra::Vector3d(0, 0, 0);
    return algebra::Vector3d(stickValue(state.mAxes[3].abs), stickValue(state.mAxes[2].abs), 0);
}

algebra::Vector3d Joystick::getPovVector() const
{
    // East is +x and South +y, so North-East gives (10, -10).
    int direction = device->getJoyStickState().mPOV[0].direction;
    float x = ((direction & OIS::Pov::East) ? POV_STEP : 0) - ((direction & OIS::Pov::West) ? POV_STEP : 0);
    float y = ((direction & OIS::Pov::South) ? POV_STEP : 0) - ((direction & OIS::Pov::North) ? POV_STEP : 0);
    return algebra::Vector3d(x, y, 0);
}

algebra::Vector3d Joystick::getPointerMotion() const
{
    algebra::Vector3d stick = getPrimaryStick();
    algebra::Vector3d pov = getPovVector();
    // z takes the secondary stick's y, read from axis 2.
    return algebra::Vector3d(stick.getX() + pov.getX(), stick.getY() + pov.getY(), getSecondaryStick().getY());
}

int Joystick::getPovCode(int direction) const
{
    // Any direction other than South, East or West gives the up code, North included.
    switch (direction)
    {
    case OIS::Pov::South:
        return downCode;
    case OIS::Pov::East:
        return rightCode;
    case OIS::Pov::West:
        return leftCode;
    default:
        return upCode;
    }
}

PovChange Joystick::updatePov(int state)
{
    // Last North|East, now East|South: changed is North|South, so North is released and South
    // pressed.
    int changed = lastPovState ^ state;
    PovChange change;
    povCodes(*this, changed & lastPovState, change.released1, change.released2);
    povCodes(*this, changed & state, change.pressed1, change.pressed2);
    lastPovState = state;
    return change;
}

} // namespace input

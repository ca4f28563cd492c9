/*
 * Gives InputHandler its do-nothing defaults and answers whether a button in the shared numbering
 * is down by polling the devices directly instead of tracking events. The code picks the device by
 * range: keyboard keys from 0, mouse buttons from MOUSE_BASE_CODE, and gamepads from
 * GAMEPAD_BASE_CODE, where each gamepad's block begins at the base code gamepadBaseCode gives it.
 */
#include "engine/media/input/InputHandler.h"

#include <ois/OISJoyStick.h>
#include <ois/OISKeyboard.h>
#include <ois/OISMouse.h>

#include "engine/media/input/ButtonCodes.h"

namespace input
{

bool InputHandler::update(float /*dt*/)
{
    return true;
}

void InputHandler::mouseMoved(const algebra::Vector3d& /*absolute*/, const algebra::Vector3d& /*relative*/) {}

void InputHandler::buttonPressed(int /*code*/, int /*device*/, unsigned char /*text*/) {}

void InputHandler::buttonReleased(int /*code*/, int /*device*/) {}

bool InputHandler::isButtonDown(int code) const
{
    // A negative code, or a handler that has no keyboard, reads as up; any other code is cast
    // straight to the library's key code.
    if (code < MOUSE_BASE_CODE)
        return keyboard && code >= 0 && keyboard->isKeyDown(static_cast<OIS::KeyCode>(code));
    if (code < GAMEPAD_BASE_CODE)
        return mouse && mouse->getMouseState().buttonDown(static_cast<OIS::MouseButtonID>(code - MOUSE_BASE_CODE));

    int gamepad = gamepadOfCode(code);
    // A gamepad index at or past the number of pads held reads as up without searching the map.
    if (static_cast<int>(joysticks.size()) < gamepad + 1)
        return false;
    int base = gamepadBaseCode(gamepad);
    boost::shared_ptr<Joystick> joystick = joysticks.get(base);
    if (!joystick)
        return false;

    const OIS::JoyStickState& state = joystick->getDevice()->getJoyStickState();
    int i = code - base;
    // Offsets below GAMEPAD_BUTTONS are the pad's buttons, and one the pad lacks reads as up; the
    // offsets above them test the first hat's direction bits, so a diagonal reads two directions
    // down.
    if (i < GAMEPAD_BUTTONS)
        return i < static_cast<int>(state.mButtons.size()) && state.mButtons[i];
    switch (i)
    {
    case POV_UP_OFFSET:
        return state.mPOV[0].direction & OIS::Pov::North;
    case POV_DOWN_OFFSET:
        return state.mPOV[0].direction & OIS::Pov::South;
    case POV_RIGHT_OFFSET:
        return state.mPOV[0].direction & OIS::Pov::East;
    case POV_LEFT_OFFSET:
        return state.mPOV[0].direction & OIS::Pov::West;
    default:
        return false; // past the last gamepad's range
    }
}

} // namespace input

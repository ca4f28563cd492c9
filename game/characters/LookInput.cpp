/*
 * Adds this frame's view-turning input from the mouse and from all gamepads into a single x and y.
 */
#include "game/characters/LookInput.h"

#include <OIS/OISMouse.h>

#include "game/session/Controls.h"

namespace tolvek
{

LookInput readLookInput(const Controls& controls, OIS::Mouse* mouse,
                        const utils::IntPointerMap<input::Joystick>& joysticks)
{
    LookInput look;
    if (mouse)
    {
        const OIS::MouseState& state = mouse->getMouseState();
        // rel is the mouse's motion since the last read; for example, rel 10 at sensitivity 0.5
        // with X inverted gives -5.
        look.x = state.X.rel * controls.mouseSensitivity * (controls.invertMouseX ? -1.0f : 1.0f);
        look.y = state.Y.rel * controls.mouseSensitivity * (controls.invertMouseY ? -1.0f : 1.0f);
    }
    // Each gamepad's second stick is added with no scaling or inversion, so two pushed sticks sum.
    for (const auto& entry : joysticks)
    {
        const algebra::Vector3d stick = entry.second->getSecondaryStick();
        look.x += stick.getX();
        look.y += stick.getY();
    }
    return look;
}

} // namespace tolvek

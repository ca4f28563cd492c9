#pragma once

#include "engine/core/utils/IntPointerMap.h"
#include "engine/media/input/Joystick.h"

namespace OIS
{
class Mouse;
}

namespace tolvek
{

class Controls;

// How far the player turns the view this frame: the mouse's motion, scaled
// and inverted as the controls say, plus every gamepad's second stick.
struct LookInput
{
    float x = 0;
    float y = 0;
};

LookInput readLookInput(const Controls& controls, OIS::Mouse* mouse,
                        const utils::IntPointerMap<input::Joystick>& joysticks);

} // namespace tolvek

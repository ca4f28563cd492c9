#include "engine/media/input/ButtonTranslator.h"

#include <ois/OISKeyboard.h>

#include "engine/media/input/ButtonCodes.h"

namespace input
{

namespace
{

const char* const MOUSE_BUTTON_NAMES[] = {"Left click", "Right click", "Middle click"};

std::string gamepadButtonName(int gamepad, int i)
{
    std::string name = "Gamepad" + std::to_string(gamepad);
    switch (i)
    {
    case POV_UP_OFFSET:
        return name + " Up";
    case POV_DOWN_OFFSET:
        return name + " Down";
    case POV_RIGHT_OFFSET:
        return name + " Right";
    case POV_LEFT_OFFSET:
        return name + " Left";
    default:
        return name + " Button" + std::to_string(i);
    }
}

} // namespace

std::string ButtonTranslator::getButtonName(int code) const
{
    if (code >= GAMEPAD_BASE_CODE)
    {
        int gamepad = gamepadOfCode(code);
        return gamepadButtonName(gamepad, code - gamepadBaseCode(gamepad));
    }
    if (code < MOUSE_BASE_CODE)
        return keyboard->getAsString(static_cast<OIS::KeyCode>(code));
    return MOUSE_BUTTON_NAMES[code - MOUSE_BASE_CODE];
}

} // namespace input

/*
 * Names a button code by its range. From GAMEPAD_BASE_CODE up it is a gamepad's button or
 * direction, below MOUSE_BASE_CODE it is a keyboard key named by the keyboard and reworded for
 * players, and the codes between are the mouse clicks.
 */
#include "engine/media/input/ButtonTranslator.h"

#include <algorithm>
#include <cctype>
#include <map>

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

// The keyboard names keys as X does, for programs ("Control_L", "w"); a
// player reads "Left Ctrl" and "W".
std::string playerKeyName(std::string name)
{
    static const std::map<std::string, std::string> WORDS = {
        {"Control", "Ctrl"}, {"BackSpace", "Backspace"}, {"Prior", "Page Up"}, {"Next", "Page Down"}};
    std::string side;
    // "Control_R" gives side "Right " and name "Control", which becomes "Ctrl": "Right Ctrl".
    if (name.size() > 2 && name[name.size() - 2] == '_' && (name.back() == 'L' || name.back() == 'R'))
    {
        side = name.back() == 'L' ? "Left " : "Right ";
        name.resize(name.size() - 2);
    }
    // "KP_Enter" becomes "Numpad Enter".
    if (name.compare(0, 3, "KP_") == 0)
        name = "Numpad " + name.substr(3);
    const auto word = WORDS.find(name);
    if (word != WORDS.end())
        name = word->second;
    std::replace(name.begin(), name.end(), '_', ' ');
    // Only the first letter is raised: "w" becomes "W", and "Page Down" stays as it is.
    if (!name.empty())
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return side + name;
}

} // namespace

std::string ButtonTranslator::getButtonName(int code) const
{
    if (code >= GAMEPAD_BASE_CODE)
    {
        int gamepad = gamepadOfCode(code);
        // Code 263 gives gamepad (263 - 241) / 20 = 1, base 261 and offset 2, so "Gamepad1
        // Button2"; offset 16 would read "Gamepad1 Up".
        return gamepadButtonName(gamepad, code - gamepadBaseCode(gamepad));
    }
    if (code < MOUSE_BASE_CODE)
        return playerKeyName(keyboard->getAsString(static_cast<OIS::KeyCode>(code)));
    // Codes 238 to 240 index the three names in order.
    return MOUSE_BUTTON_NAMES[code - MOUSE_BASE_CODE];
}

} // namespace input

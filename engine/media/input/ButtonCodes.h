#pragma once

namespace input
{

// One numbering for every button of every device, so that key bindings saved
// in the settings file are plain ints.
const int KEYBOARD_DEVICE = 0;
const int MOUSE_BASE_CODE = 238; // 238 left, 239 right, 240 middle
const int GAMEPAD_BASE_CODE = 241;
const int GAMEPAD_CODE_STRIDE = 20;
const int MAX_GAMEPADS = 4;
const int GAMEPAD_BUTTONS = 16;
// Offsets of the point-of-view directions from a gamepad's base code.
const int POV_UP_OFFSET = 16;
const int POV_DOWN_OFFSET = 17;
const int POV_RIGHT_OFFSET = 18;
const int POV_LEFT_OFFSET = 19;
// The text passed with mouse and gamepad presses.
const unsigned char BLANK_TEXT = 32;

inline int gamepadBaseCode(int gamepad) { return GAMEPAD_BASE_CODE + GAMEPAD_CODE_STRIDE * gamepad; }

// 0 (no key) up to the last direction of the last gamepad.
inline bool isButtonCode(int code)
{
    return code >= 0 && code < gamepadBaseCode(MAX_GAMEPADS);
}

// The gamepad (0 to 3) whose range holds a code of 241 or more; codes past the
// last range belong to the last gamepad.
inline int gamepadOfCode(int code)
{
    int gamepad = (code - GAMEPAD_BASE_CODE) / GAMEPAD_CODE_STRIDE;
    return gamepad < MAX_GAMEPADS ? gamepad : MAX_GAMEPADS - 1;
}

} // namespace input

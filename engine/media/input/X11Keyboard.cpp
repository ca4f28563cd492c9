/*
 * Feeds the input library's keyboard from X key events. take finds the key's library code through
 * its symbol without Shift and Caps Lock. It keeps a table of keys held down and calls the
 * listener only when a key's state changes. isKeyDown and copyKeyStates read that table, and
 * getAsString names a code by the X name of one of its symbols.
 */
#include "engine/media/input/X11Keyboard.h"

#include <map>
#include <utility>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace input
{

namespace
{

// Each key the game knows, by the symbol X gives it without Shift or Caps Lock.
const std::map<KeySym, OIS::KeyCode>& keyCodes()
{
    // Several symbols share a code, such as XK_KP_7 and XK_KP_Home, so a keypad key counts the
    // same with Num Lock on or off; take ignores a symbol not listed here.
    static const std::map<KeySym, OIS::KeyCode> CODES = {
        {XK_Escape, OIS::KC_ESCAPE}, {XK_1, OIS::KC_1}, {XK_2, OIS::KC_2}, {XK_3, OIS::KC_3}, {XK_4, OIS::KC_4},
        {XK_5, OIS::KC_5}, {XK_6, OIS::KC_6}, {XK_7, OIS::KC_7}, {XK_8, OIS::KC_8}, {XK_9, OIS::KC_9},
        {XK_0, OIS::KC_0}, {XK_minus, OIS::KC_MINUS}, {XK_equal, OIS::KC_EQUALS}, {XK_BackSpace, OIS::KC_BACK},
        {XK_Tab, OIS::KC_TAB}, {XK_q, OIS::KC_Q}, {XK_w, OIS::KC_W},
        {XK_e, OIS::KC_E}, {XK_r, OIS::KC_R}, {XK_t, OIS::KC_T}, {XK_y, OIS::KC_Y}, {XK_u, OIS::KC_U},
        {XK_i, OIS::KC_I}, {XK_o, OIS::KC_O}, {XK_p, OIS::KC_P}, {XK_bracketleft, OIS::KC_LBRACKET},
        {XK_bracketright, OIS::KC_RBRACKET}, {XK_Return, OIS::KC_RETURN}, {XK_Control_L, OIS::KC_LCONTROL},
        {XK_a, OIS::KC_A}, {XK_s, OIS::KC_S}, {XK_d, OIS::KC_D}, {XK_f, OIS::KC_F}, {XK_g, OIS::KC_G},
        {XK_h, OIS::KC_H}, {XK_j, OIS::KC_J}, {XK_k, OIS::KC_K}, {XK_l, OIS::KC_L},
        {XK_semicolon, OIS::KC_SEMICOLON}, {XK_apostrophe, OIS::KC_APOSTROPHE}, {XK_grave, OIS::KC_GRAVE},
        {XK_Shift_L, OIS::KC_LSHIFT}, {XK_backslash, OIS::KC_BACKSLASH}, {XK_z, OIS::KC_Z}, {XK_x, OIS::KC_X},
        {XK_c, OIS::KC_C}, {XK_v, OIS::KC_V}, {XK_b, OIS::KC_B}, {XK_n, OIS::KC_N}, {XK_m, OIS::KC_M},
        {XK_comma, OIS::KC_COMMA}, {XK_period, OIS::KC_PERIOD}, {XK_slash, OIS::KC_SLASH},
        {XK_Shift_R, OIS::KC_RSHIFT}, {XK_KP_Multiply, OIS::KC_MULTIPLY}, {XK_Alt_L, OIS::KC_LMENU},
        {XK_space, OIS::KC_SPACE}, {XK_Caps_Lock, OIS::KC_CAPITAL}, {XK_F1, OIS::KC_F1}, {XK_F2, OIS::KC_F2},
        {XK_F3, OIS::KC_F3}, {XK_F4, OIS::KC_F4}, {XK_F5, OIS::KC_F5}, {XK_F6, OIS::KC_F6}, {XK_F7, OIS::KC_F7},
        {XK_F8, OIS::KC_F8}, {XK_F9, OIS::KC_F9}, {XK_F10, OIS::KC_F10}, {XK_Num_Lock, OIS::KC_NUMLOCK},
        {XK_Scroll_Lock, OIS::KC_SCROLL}, {XK_KP_7, OIS::KC_NUMPAD7}, {XK_KP_Home, OIS::KC_NUMPAD7},
        {XK_KP_8, OIS::KC_NUMPAD8}, {XK_KP_Up, OIS::KC_NUMPAD8}, {XK_KP_9, OIS::KC_NUMPAD9},
        {XK_KP_Prior, OIS::KC_NUMPAD9}, {XK_KP_Subtract, OIS::KC_SUBTRACT}, {XK_KP_4, OIS::KC_NUMPAD4},
        {XK_KP_Left, OIS::KC_NUMPAD4}, {XK_KP_5, OIS::KC_NUMPAD5}, {XK_KP_Begin, OIS::KC_NUMPAD5},
        {XK_KP_6, OIS::KC_NUMPAD6}, {XK_KP_Right, OIS::KC_NUMPAD6}, {XK_KP_Add, OIS::KC_ADD},
        {XK_KP_1, OIS::KC_NUMPAD1}, {XK_KP_End, OIS::KC_NUMPAD1}, {XK_KP_2, OIS::KC_NUMPAD2},
        {XK_KP_Down, OIS::KC_NUMPAD2}, {XK_KP_3, OIS::KC_NUMPAD3}, {XK_KP_Next, OIS::KC_NUMPAD3},
        {XK_KP_0, OIS::KC_NUMPAD0}, {XK_KP_Insert, OIS::KC_NUMPAD0}, {XK_KP_Decimal, OIS::KC_DECIMAL},
        {XK_KP_Delete, OIS::KC_DECIMAL}, {XK_less, OIS::KC_OEM_102}, {XK_F11, OIS::KC_F11},
        {XK_F12, OIS::KC_F12}, {XK_F13, OIS::KC_F13}, {XK_F14, OIS::KC_F14}, {XK_F15, OIS::KC_F15},
        {XK_KP_Equal, OIS::KC_NUMPADEQUALS}, {XK_KP_Enter, OIS::KC_NUMPADENTER},
        {XK_Control_R, OIS::KC_RCONTROL}, {XK_KP_Separator, OIS::KC_NUMPADCOMMA}, {XK_KP_Divide, OIS::KC_DIVIDE},
        {XK_Print, OIS::KC_SYSRQ}, {XK_Alt_R, OIS::KC_RMENU},
        {XK_Pause, OIS::KC_PAUSE}, {XK_Home, OIS::KC_HOME}, {XK_Up, OIS::KC_UP}, {XK_Prior, OIS::KC_PGUP},
        {XK_Left, OIS::KC_LEFT}, {XK_Right, OIS::KC_RIGHT}, {XK_End, OIS::KC_END}, {XK_Down, OIS::KC_DOWN},
        {XK_Next, OIS::KC_PGDOWN}, {XK_Insert, OIS::KC_INSERT}, {XK_Delete, OIS::KC_DELETE},
        {XK_Super_L, OIS::KC_LWIN}, {XK_Super_R, OIS::KC_RWIN}, {XK_Menu, OIS::KC_APPS}};
    return CODES;
}

// The symbol of each key code, for its name: the lowest of its symbols, but
// the keypad's keys by their digits.
const std::map<OIS::KeyCode, KeySym>& keySymbols()
{
    static const std::map<OIS::KeyCode, KeySym> SYMBOLS = [] {
        std::map<OIS::KeyCode, KeySym> symbols;
        // insert leaves an existing entry, and the map is walked by ascending symbol, so each code
        // keeps the first symbol met.
        for (const auto& entry : keyCodes())
            symbols.insert(std::make_pair(entry.second, entry.first));
        // The keypad digits then replace that choice, so those keys are named by digit rather than
        // Home, End and so on; the loop relies on X numbering XK_KP_0 to XK_KP_9 consecutively,
        // and all ten are in the table, so at never throws.
        for (KeySym digit = XK_KP_0; digit <= XK_KP_9; ++digit)
            symbols[keyCodes().at(digit)] = digit;
        // KC_DECIMAL also comes from XK_KP_Delete, so its name is pinned to XK_KP_Decimal.
        symbols[OIS::KC_DECIMAL] = XK_KP_Decimal;
        return symbols;
    }();
    return SYMBOLS;
}

} // namespace

X11Keyboard::X11Keyboard() : OIS::Keyboard("X11", true, 0, nullptr) {}

void X11Keyboard::take(XEvent& event)
{
    XKeyEvent& key = event.xkey;
    char typed[8] = {};
    KeySym symbol = NoSymbol;
    // This first lookup keeps the text typed with the modifiers in force, for the press's event.
    XLookupString(&key, typed, sizeof(typed), &symbol, nullptr);
    // The key's own symbol, whatever Shift or Caps Lock make it type.
    XKeyEvent plain = key;
    // Shift+A then looks up XK_a, the symbol the table holds.
    plain.state &= ~(ShiftMask | LockMask);
    XLookupString(&plain, nullptr, 0, &symbol, nullptr);
    const auto found = keyCodes().find(symbol);
    if (found == keyCodes().end())
        return;
    const OIS::KeyCode code = found->second;
    const bool pressed = event.type == KeyPress;
    // A press of a key already down, or a release of one already up, is dropped, so auto-repeat's
    // extra presses reach no listener.
    if (pressed == (down[code] != 0))
        return;
    down[code] = pressed ? 1 : 0;
    // The table is updated even without a listener, so polling with isKeyDown still works.
    if (!mListener)
        return;
    if (pressed)
        mListener->keyPressed(OIS::KeyEvent(this, code, static_cast<unsigned char>(typed[0])));
    else
        mListener->keyReleased(OIS::KeyEvent(this, code, 0));
}

bool X11Keyboard::isKeyDown(OIS::KeyCode key) const
{
    // The key code's low byte indexes the table.
    return down[static_cast<unsigned char>(key)] != 0;
}

const std::string& X11Keyboard::getAsString(OIS::KeyCode key)
{
    const auto found = keySymbols().find(key);
    // A code with no symbol, or a symbol X has no name for, gives an empty name.
    const char* text = found == keySymbols().end() ? nullptr : XKeysymToString(found->second);
    // The name is kept in a member so the returned reference stays valid until the next call.
    name = text ? text : "";
    return name;
}

void X11Keyboard::copyKeyStates(char keys[256]) const
{
    // Each entry is 1 for a key held down and 0 otherwise.
    for (int i = 0; i < 256; ++i)
        keys[i] = down[i];
}

} // namespace input

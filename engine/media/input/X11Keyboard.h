#pragma once

#include <string>

#include <ois/OISKeyboard.h>

union _XEvent;

namespace input
{

// The keyboard of one X11 window, as the input library's keyboard shows it to
// the game: its key codes, key states and typed text. It reads nothing itself:
// the window's reader hands it the key events in the order they came, between
// the mouse's.
class X11Keyboard : public OIS::Keyboard
{
public:
    X11Keyboard();

    // A key pressed or let go. A press of a key that is down already is the
    // server's key repeat, which the game does not take as a press.
    void take(_XEvent& event);

    bool isKeyDown(OIS::KeyCode key) const override;
    // The key's name as X spells it ("Control_L", "w"); empty for a key
    // without one.
    const std::string& getAsString(OIS::KeyCode key) override;
    void copyKeyStates(char keys[256]) const override;

    void setBuffered(bool) override {}
    void capture() override {}
    OIS::Interface* queryInterface(OIS::Interface::IType) override { return nullptr; }
    void _initialize() override {}

private:
    char down[256] = {};
    std::string name;
};

} // namespace input

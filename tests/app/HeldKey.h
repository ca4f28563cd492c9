#pragma once

#include <stdexcept>
#include <string>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace program_test
{

// A key held down on a copy's X server for as long as this lives, the way a
// player walks: the game reads the key's state each frame.
class HeldKey
{
public:
    HeldKey(const std::string& displayName, unsigned long keysym) : display(XOpenDisplay(displayName.c_str()))
    {
        if (!display)
            throw std::runtime_error("Cannot open display " + displayName);
        code = XKeysymToKeycode(display, keysym);
        XTestFakeKeyEvent(display, code, True, 0);
        XSync(display, False);
    }
    ~HeldKey()
    {
        XTestFakeKeyEvent(display, code, False, 0);
        XSync(display, False);
        XCloseDisplay(display);
    }
    HeldKey(const HeldKey&) = delete;
    HeldKey& operator=(const HeldKey&) = delete;

private:
    Display* display;
    unsigned int code = 0;
};

// The left mouse button held down for as long as this lives: a grab held
// while the player walks and looks about.
class HeldButton
{
public:
    explicit HeldButton(const std::string& displayName) : display(XOpenDisplay(displayName.c_str()))
    {
        if (!display)
            throw std::runtime_error("Cannot open display " + displayName);
        XTestFakeButtonEvent(display, 1, True, 0);
        XSync(display, False);
    }
    ~HeldButton()
    {
        XTestFakeButtonEvent(display, 1, False, 0);
        XSync(display, False);
        XCloseDisplay(display);
    }
    HeldButton(const HeldButton&) = delete;
    HeldButton& operator=(const HeldButton&) = delete;

private:
    Display* display;
};

} // namespace program_test

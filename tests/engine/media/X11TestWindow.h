#pragma once

#include <cstdlib>
#include <string>

#include "harness/XvfbServer.h"

// Last in every includer: Xlib's macros clash with other headers.
#include <X11/Xlib.h>

namespace x11_test
{

// An X server for one test, named in DISPLAY while this object lives, so that
// the input library's own connection opens it too. A test that moves the
// pointer needs it: on the server all tests share, another test's window or
// held pointer takes the motion and the clicks.
class OwnDisplay
{
public:
    OwnDisplay()
    {
        const char* before = std::getenv("DISPLAY");
        hadDisplay = before != nullptr;
        if (hadDisplay)
            previous = before;
        setenv("DISPLAY", server.name().c_str(), 1);
    }
    ~OwnDisplay()
    {
        if (hadDisplay)
            setenv("DISPLAY", previous.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

private:
    harness::XvfbServer server;
    std::string previous;
    bool hadDisplay = false;
};

// A window mapped on the test's X server, gone with this object. Without a
// display, isOpen() is false and the test skips.
class X11TestWindow
{
public:
    X11TestWindow(int left, int top, unsigned int width, unsigned int height) : display(XOpenDisplay(nullptr))
    {
        if (!display)
            return;
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), left, top, width, height, 0, 0, 0);
        XMapWindow(display, window);
        XSync(display, False);
    }
    ~X11TestWindow()
    {
        if (!display)
            return;
        XDestroyWindow(display, window);
        XCloseDisplay(display);
    }
    X11TestWindow(const X11TestWindow&) = delete;
    X11TestWindow& operator=(const X11TestWindow&) = delete;

    bool isOpen() const { return display != nullptr; }

    Display* const display;
    Window window = 0;
};

} // namespace x11_test

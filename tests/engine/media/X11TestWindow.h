#pragma once

// Last in every includer: Xlib's macros clash with other headers.
#include <X11/Xlib.h>

namespace x11_test
{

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

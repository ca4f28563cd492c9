#include "engine/media/input/X11Pointer.h"

#include <X11/Xlib.h>

namespace input
{

namespace
{

Display* x11(void* display)
{
    return static_cast<Display*>(display);
}

} // namespace

X11Pointer::X11Pointer(unsigned long window) : display(XOpenDisplay(nullptr)), window(window)
{
    if (!display)
        return;
    // Each connection has its own selection: the input library's is untouched.
    XSelectInput(x11(display), window, PointerMotionMask | EnterWindowMask);
    XFlush(x11(display));
}

X11Pointer::~X11Pointer()
{
    if (display)
        XCloseDisplay(x11(display));
}

void X11Pointer::setArea(int areaWidth, int areaHeight)
{
    width = areaWidth;
    height = areaHeight;
}

void X11Pointer::hold(bool hold)
{
    held = hold;
}

X11Pointer::Motion X11Pointer::read()
{
    Motion motion;
    if (!display)
        return motion;
    readEvents(motion);
    if (held)
        backToCentre();
    return motion;
}

void X11Pointer::readEvents(Motion& motion)
{
    while (XPending(x11(display)) > 0)
    {
        XEvent event;
        XNextEvent(x11(display), &event);
        if (event.type != MotionNotify && event.type != EnterNotify)
            continue;
        // Numbered after the move back: the pointer went on from the centre.
        if (moving && event.xany.serial >= moveRequest)
        {
            moving = false;
            x = movedX;
            y = movedY;
        }
        const bool moved = event.type == MotionNotify;
        const int eventX = moved ? event.xmotion.x : event.xcrossing.x;
        const int eventY = moved ? event.xmotion.y : event.xcrossing.y;
        // Motion outside the window is not seen: coming back in is no motion.
        if (moved && placed)
        {
            motion.x += eventX - x;
            motion.y += eventY - y;
        }
        x = eventX;
        y = eventY;
        placed = true;
    }
}

void X11Pointer::backToCentre()
{
    const int centreX = width / 2;
    const int centreY = height / 2;
    // One move at a time: until its effect is read, where the pointer is
    // is not known.
    if (moving || !placed || (x == centreX && y == centreY))
        return;
    moveRequest = NextRequest(x11(display));
    movedX = centreX;
    movedY = centreY;
    moving = true;
    XWarpPointer(x11(display), None, window, 0, 0, 0, 0, centreX, centreY);
    XFlush(x11(display));
}

} // namespace input

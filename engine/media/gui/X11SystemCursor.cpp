#include "engine/media/gui/X11SystemCursor.h"

#include <X11/Xlib.h>

namespace gui
{

namespace
{

Display* x11(void* display)
{
    return static_cast<Display*>(display);
}

} // namespace

X11SystemCursor::X11SystemCursor(void* display, unsigned long window) : display(display), window(window)
{
    static const char emptyBits[1] = {0};
    Pixmap pixmap = XCreateBitmapFromData(x11(display), window, emptyBits, 1, 1);
    XColor black = {};
    emptyCursor = XCreatePixmapCursor(x11(display), pixmap, pixmap, &black, &black, 0, 0);
    XFreePixmap(x11(display), pixmap);
}

X11SystemCursor::~X11SystemCursor()
{
    clip(nullptr);
    XFreeCursor(x11(display), emptyCursor);
    XFlush(x11(display));
}

bool X11SystemCursor::query(bool& visible)
{
    visible = showing;
    return true;
}

int X11SystemCursor::show(bool visible)
{
    if (visible)
        XUndefineCursor(x11(display), window);
    else
        XDefineCursor(x11(display), window, emptyCursor);
    XFlush(x11(display));
    showing = visible;
    return visible ? 0 : -1;
}

void X11SystemCursor::clip(const Rect* rect)
{
    if (!rect)
    {
        if (confined)
            XUngrabPointer(x11(display), CurrentTime);
        confined = false;
    }
    else if (!confined)
    {
        confined = XGrabPointer(x11(display), window, True, 0, GrabModeAsync, GrabModeAsync, window, None,
                                CurrentTime) == GrabSuccess;
    }
    XFlush(x11(display));
}

bool X11SystemCursor::getWindowRect(Rect& rect)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x11(display), window, &attributes))
        return false;
    int x = 0;
    int y = 0;
    Window child;
    XTranslateCoordinates(x11(display), window, DefaultRootWindow(x11(display)), 0, 0, &x, &y, &child);
    rect = Rect{x, y, x + attributes.width, y + attributes.height};
    return true;
}

} // namespace gui

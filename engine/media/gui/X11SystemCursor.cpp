#include "engine/media/gui/X11SystemCursor.h"

#include <optional>

#include "engine/media/input/InputDevices.h"
#include "engine/media/input/X11Input.h"

// Last: Xlib's macros clash with other headers.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace gui
{

namespace
{

Display* x11(void* display)
{
    return static_cast<Display*>(display);
}

// Pointer barriers came with version 5 of the extension.
bool hasBarriers(Display* display)
{
    int event = 0, error = 0, major = 0, minor = 0;
    return XFixesQueryExtension(display, &event, &error) && XFixesQueryVersion(display, &major, &minor) &&
           major >= 5;
}

} // namespace

X11SystemCursor::X11SystemCursor(void* display, unsigned long window)
    : display(display), window(window), barriersAvailable(hasBarriers(x11(display)))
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
    if (!rect || !hasFocus())
    {
        release();
        return;
    }
    input::InputDevices::holdSharedPointer(true);
    if (barriers.empty() && barriersAvailable)
    {
        // The whole window: a quick hand between two reads stays in it, and so do its clicks.
        Rect area;
        if (!getWindowRect(area))
            return;
        const int right = area.right - 1;
        const int bottom = area.bottom - 1;
        const Window root = DefaultRootWindow(x11(display));
        // Each edge lets the pointer pass inwards only.
        barriers = {XFixesCreatePointerBarrier(x11(display), root, area.left, area.top, right, area.top,
                                               BarrierPositiveY, 0, nullptr),
                    XFixesCreatePointerBarrier(x11(display), root, area.left, bottom, right, bottom,
                                               BarrierNegativeY, 0, nullptr),
                    XFixesCreatePointerBarrier(x11(display), root, area.left, area.top, area.left, bottom,
                                               BarrierPositiveX, 0, nullptr),
                    XFixesCreatePointerBarrier(x11(display), root, right, area.top, right, bottom,
                                               BarrierNegativeX, 0, nullptr)};
    }
    XFlush(x11(display));
}

void X11SystemCursor::release()
{
    input::InputDevices::holdSharedPointer(false);
    for (unsigned long barrier : barriers)
        XFixesDestroyPointerBarrier(x11(display), barrier);
    barriers.clear();
    XFlush(x11(display));
}

// The keys as the input devices read them come and go, so that motion read
// while the window had them holds the pointer and motion read after they went
// does not. Without devices, as the server says now.
bool X11SystemCursor::hasFocus() const
{
    if (const std::optional<bool> read = input::InputDevices::sharedWindowHasKeys())
        return *read;
    return input::windowHasKeys(display, window);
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

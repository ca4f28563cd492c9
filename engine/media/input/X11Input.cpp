#include "engine/media/input/X11Input.h"

#include <X11/XKBlib.h>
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

// Without a window manager the keys follow the pointer: the pointer root.
bool windowHasKeys(void* display, unsigned long window)
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(x11(display), &focus, &revert);
    return focus == window || focus == PointerRoot;
}

X11Input::X11Input(unsigned long window) : display(XOpenDisplay(nullptr)), window(window)
{
    if (!display)
        return;
    // A held key repeats as presses alone, which the keyboard leaves out,
    // rather than as a release and a press that would look like a player's.
    XkbSetDetectableAutoRepeat(x11(display), True, nullptr);
    XSelectInput(x11(display), window,
                 KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                     EnterWindowMask | FocusChangeMask);
    // Asked once; from here on the focus events tell.
    focused = windowHasKeys(display, window);
}

X11Input::~X11Input()
{
    if (display)
        XCloseDisplay(x11(display));
}

void X11Input::hold(bool hold)
{
    held = hold;
}

void X11Input::read()
{
    mouse.startRead();
    if (display)
    {
        readEvents();
        if (held && focused)
            backToCentre();
    }
    mouse.endRead();
}

void X11Input::readEvents()
{
    while (XPending(x11(display)) > 0)
    {
        XEvent event;
        XNextEvent(x11(display), &event);
        // Numbered after the move back: the pointer went on from the centre.
        if (moving && event.xany.serial >= moveRequest)
        {
            moving = false;
            x = movedX;
            y = movedY;
        }
        switch (event.type)
        {
        case KeyPress:
        case KeyRelease:
            keyboard.take(event);
            break;
        case ButtonPress:
        case ButtonRelease:
            moveTo(event.xbutton.x, event.xbutton.y, false);
            mouse.take(event);
            break;
        case MotionNotify:
            moveTo(event.xmotion.x, event.xmotion.y, true);
            break;
        case EnterNotify:
            // The keys follow the pointer when no window holds them.
            setFocused(event.xcrossing.focus);
            moveTo(event.xcrossing.x, event.xcrossing.y, false);
            break;
        case FocusIn:
            setFocused(true);
            break;
        case FocusOut:
            // The keys going to a window inside this one stay here.
            if (event.xfocus.detail != NotifyInferior)
                setFocused(false);
            break;
        default:
            break;
        }
    }
}

void X11Input::moveTo(int eventX, int eventY, bool moved)
{
    // Motion outside the window is not seen: coming back in is no motion, and
    // neither is where a click says the pointer is. Without the keys the
    // pointer is followed but moves nothing: the view turns only for the
    // window that has them.
    const bool counted = moved && placed && focused;
    const int dx = counted ? eventX - x : 0;
    const int dy = counted ? eventY - y : 0;
    x = eventX;
    y = eventY;
    placed = true;
    mouse.moveTo(x, y, dx, dy);
}

void X11Input::setFocused(bool hasKeys)
{
    // A pointer held for a window that lost the keys goes free at once; the
    // game holds it again when it reads motion with the keys.
    if (focused && !hasKeys)
        held = false;
    // What moved without the keys is told before they come back, as it came:
    // the game answers it as a window without them, and holds nothing.
    if (!focused && hasKeys)
    {
        mouse.endRead();
        mouse.startRead();
    }
    focused = hasKeys;
}

void X11Input::backToCentre()
{
    // The area the game gives the mouse: the window's.
    const OIS::MouseState& area = mouse.getMouseState();
    const int centreX = area.width / 2;
    const int centreY = area.height / 2;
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

/*
 * Turns the X11 events a window's reader hands it into the input library's mouse state and
 * listener calls. A read runs startRead, then moveTo and take in the order the events came, then
 * endRead. Motion and wheel turns add up over the read and are told once at its end, while each
 * button change is told at once.
 */
#include "engine/media/input/X11Mouse.h"

#include <algorithm>

#include <X11/Xlib.h>

namespace input
{

namespace
{

// One notch of the wheel, as the input library counts it.
const int WHEEL_NOTCH = 120;

} // namespace

X11Mouse::X11Mouse() : OIS::Mouse("X11", true, 0, nullptr) {}

void X11Mouse::startRead()
{
    mState.X.rel = mState.Y.rel = mState.Z.rel = 0;
    moved = false;
}

void X11Mouse::moveTo(int x, int y, int dx, int dy)
{
    // Clamped to the state's area: x = -5 gives 0, and x = 900 in an 800-wide area gives 800.
    mState.X.abs = std::max(0, std::min(x, mState.width));
    mState.Y.abs = std::max(0, std::min(y, mState.height));
    mState.X.rel += dx;
    mState.Y.rel += dy;
    moved = true;
}

void X11Mouse::take(XEvent& event)
{
    const bool pressed = event.type == ButtonPress;
    OIS::MouseButtonID button;
    switch (event.xbutton.button)
    {
    case Button1:
        button = OIS::MB_Left;
        break;
    case Button2:
        button = OIS::MB_Middle;
        break;
    case Button3:
        button = OIS::MB_Right;
        break;
    case Button4:
    case Button5:
        // X sends each notch as a press and then a release; only the press turns the wheel.
        if (pressed)
        {
            const int notch = event.xbutton.button == Button4 ? WHEEL_NOTCH : -WHEEL_NOTCH;
            mState.Z.rel += notch;
            mState.Z.abs += notch;
            moved = true;
        }
        return;
    default:
        return;
    }
    const int bit = 1 << button;
    // A repeated press or release changes nothing and is told to no one.
    if (pressed == ((mState.buttons & bit) != 0))
        return;
    mState.buttons ^= bit;
    if (!mListener)
        return;
    if (pressed)
        mListener->mousePressed(OIS::MouseEvent(this, mState), button);
    else
        mListener->mouseReleased(OIS::MouseEvent(this, mState), button);
}

void X11Mouse::endRead()
{
    if (moved && mListener)
        mListener->mouseMoved(OIS::MouseEvent(this, mState));
    moved = false;
}

} // namespace input

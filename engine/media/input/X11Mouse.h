#pragma once

#include <ois/OISMouse.h>

union _XEvent;

namespace input
{

// The mouse of one X11 window, as the input library's mouse shows it to the
// game: where the pointer is, how far it moved this read, the wheel and the
// buttons. It reads nothing itself: the window's reader hands it the events in
// the order they came, between the keyboard's.
class X11Mouse : public OIS::Mouse
{
public:
    X11Mouse();

    // A read starts its motion afresh.
    void startRead();
    // The pointer seen at (x, y) in the window, having moved by (dx, dy).
    void moveTo(int x, int y, int dx, int dy);
    // A button pressed or let go; the wheel's turns come as buttons 4 and 5.
    void take(_XEvent& event);
    // The read's motion, told once at its end.
    void endRead();

    void setBuffered(bool) override {}
    void capture() override {}
    OIS::Interface* queryInterface(OIS::Interface::IType) override { return nullptr; }
    void _initialize() override {}

private:
    bool moved = false;
};

} // namespace input

#pragma once

#include "engine/media/input/X11Keyboard.h"
#include "engine/media/input/X11Mouse.h"

namespace input
{

// Whether an X11 window (display: an X11 Display*) has the keyboard's focus,
// as the server says now.
bool windowHasKeys(void* display, unsigned long window);

// The keyboard and the mouse of one X11 window, read on one connection of
// their own, so that each read hands on keys, clicks and motion in the order
// they came: a name typed before a click on the next box goes to the box it
// was typed in, however long the frame that reads them.
// While the pointer is held it goes back to the window's centre after every
// read, and those moves are left out of the motion read: the mouse can move on
// for ever without the pointer leaving the window.
// The mouse's motion is counted only while the window has the keys: a pointer
// that crosses it on the way to another program turns nothing. When the keys
// go, the pointer is let go at once.
class X11Input
{
public:
    // window: the window's id. Without an X display nothing is read.
    explicit X11Input(unsigned long window);
    ~X11Input();
    X11Input(const X11Input&) = delete;
    X11Input& operator=(const X11Input&) = delete;

    X11Keyboard* getKeyboard() { return &keyboard; }
    X11Mouse* getMouse() { return &mouse; }
    void hold(bool held);
    // Whether the window has the keys, as the events read so far tell.
    bool hasKeys() const { return focused; }

    // Hands on every event since the last read, in order; the mouse's motion
    // is told at the end, and what moved without the keys before they came
    // back.
    void read();

private:
    void readEvents();
    void moveTo(int eventX, int eventY, bool moved);
    void setFocused(bool hasKeys);
    void backToCentre();

    void* display = nullptr;
    unsigned long window;
    X11Keyboard keyboard;
    X11Mouse mouse;
    bool held = false;
    bool focused = false;
    // Where the pointer was last seen in the window; none until it was.
    bool placed = false;
    int x = 0;
    int y = 0;
    // A move back to the centre whose effect has not been read yet: events the
    // server made from that request's number on see the pointer moved there.
    bool moving = false;
    unsigned long moveRequest = 0;
    int movedX = 0;
    int movedY = 0;
};

} // namespace input

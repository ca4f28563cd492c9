#pragma once

namespace input
{

// The pointer over one X11 window, read on a connection of its own. While
// held, the pointer goes back to the window's centre after every read, and
// those moves are left out of the motion read: the mouse can move on for ever
// without the pointer leaving the window.
class X11Pointer
{
public:
    // window: the window's id. Without an X display nothing is read.
    explicit X11Pointer(unsigned long window);
    ~X11Pointer();
    X11Pointer(const X11Pointer&) = delete;
    X11Pointer& operator=(const X11Pointer&) = delete;

    bool isOpen() const { return display != nullptr; }
    void setArea(int width, int height);
    void hold(bool held);

    struct Motion
    {
        int x = 0;
        int y = 0;
    };
    // The motion since the last read, in pixels.
    Motion read();

private:
    void readEvents(Motion& motion);
    void backToCentre();

    void* display = nullptr;
    unsigned long window;
    int width = 0;
    int height = 0;
    bool held = false;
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

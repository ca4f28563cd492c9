#pragma once

#include "engine/media/gui/SystemCursor.h"

namespace gui
{

// The system cursor of one X11 window: hidden by an empty cursor shape, held
// by confining the pointer to the window (X11 cannot clip it to a point
// without stopping its motion events).
class X11SystemCursor : public SystemCursor
{
public:
    // display: an X11 Display*; window: the window's id.
    X11SystemCursor(void* display, unsigned long window);
    ~X11SystemCursor() override;
    X11SystemCursor(const X11SystemCursor&) = delete;
    X11SystemCursor& operator=(const X11SystemCursor&) = delete;

    bool query(bool& showing) override;
    int show(bool visible) override;
    void clip(const Rect* rect) override;
    bool getWindowRect(Rect& rect) override;

private:
    void* display;
    unsigned long window;
    unsigned long emptyCursor = 0;
    bool showing = true;
    bool confined = false;
};

} // namespace gui

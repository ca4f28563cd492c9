#pragma once

#include <vector>

#include "engine/media/gui/SystemCursor.h"

namespace gui
{

// The system cursor of one X11 window: hidden by an empty cursor shape, held
// inside the window by pointer barriers on its edges and brought back to its
// centre by the input devices, which leave those moves out of the motion they
// read. A pointer grab would send every pointer event to this connection
// alone, away from the input library's own, which reads the mouse's buttons
// from them. A window without the keyboard's focus lets the pointer go.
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
    void release();
    bool hasFocus() const;

    void* display;
    unsigned long window;
    unsigned long emptyCursor = 0;
    bool showing = true;
    // Asked once: holding is asked for at every motion of a hidden pointer.
    bool barriersAvailable = false;
    // XFixes pointer barriers while the pointer is held.
    std::vector<unsigned long> barriers;
};

} // namespace gui

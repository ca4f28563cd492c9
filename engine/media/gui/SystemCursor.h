#pragma once

namespace gui
{

// The operating system's own cursor, as the mouse cursor needs it: whether it
// is drawn, and holding it inside the game window.
class SystemCursor
{
public:
    struct Rect
    {
        int left;
        int top;
        int right;
        int bottom;
    };

    virtual ~SystemCursor() = default;

    // False when the cursor's state cannot be read.
    virtual bool query(bool& showing) = 0;
    // Shows or hides the cursor; a negative result means it is hidden for good.
    virtual int show(bool visible) = 0;
    // Holds the cursor inside rect; null lets it go.
    virtual void clip(const Rect* rect) = 0;
    // The game window's rectangle on the screen; false when there is none.
    virtual bool getWindowRect(Rect& rect) = 0;
};

} // namespace gui

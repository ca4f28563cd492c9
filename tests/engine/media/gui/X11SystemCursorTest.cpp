#include <gtest/gtest.h>

#include "engine/media/gui/X11SystemCursor.h"

// Last: Xlib's macros clash with other headers.
#include <X11/Xlib.h>

namespace
{

TEST(X11SystemCursorTest, HidesHoldsAndReleasesThePointerOfItsWindow)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        GTEST_SKIP() << "no X display";
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 30, 20, 200, 100, 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);
    {
        gui::X11SystemCursor cursor(display, window);
        bool showing = false;
        ASSERT_TRUE(cursor.query(showing));
        EXPECT_TRUE(showing);
        EXPECT_LT(cursor.show(false), 0);
        ASSERT_TRUE(cursor.query(showing));
        EXPECT_FALSE(showing);
        EXPECT_GE(cursor.show(true), 0);

        gui::SystemCursor::Rect rect{};
        ASSERT_TRUE(cursor.getWindowRect(rect));
        EXPECT_EQ(rect.right - rect.left, 200);
        EXPECT_EQ(rect.bottom - rect.top, 100);
        gui::SystemCursor::Rect centre{rect.left + 100, rect.top + 50, rect.left + 100, rect.top + 50};
        cursor.clip(&centre);
        cursor.clip(nullptr);
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
}

} // namespace

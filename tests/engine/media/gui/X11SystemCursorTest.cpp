/*
 * Runs X11SystemCursor against a real X window and skips when no display can be opened. The first
 * test queries and toggles visibility, reads the window rectangle, and clips the pointer to a
 * point, then releases it. The second opens a second connection that listens on the same window.
 * It checks that the held pointer still reports motion and button events to that connection.
 */
#include <gtest/gtest.h>

#include "engine/media/gui/X11SystemCursor.h"

// Last: Xlib's macros clash with other headers.
#include "engine/media/X11TestWindow.h"
#include <X11/extensions/XTest.h>

namespace
{

TEST(X11SystemCursorTest, HidesHoldsAndReleasesThePointerOfItsWindow)
{
    x11_test::OwnDisplay ownDisplay;
    x11_test::X11TestWindow x11(30, 20, 200, 100);
    if (!x11.isOpen())
        GTEST_SKIP() << "no X display";
    {
        // The inner block destroys the cursor before the test window it refers to.
        gui::X11SystemCursor cursor(x11.display, x11.window);
        bool showing = false;
        ASSERT_TRUE(cursor.query(showing));
        EXPECT_TRUE(showing);
        // show returns the count after the change: negative once hidden, and zero or more once
        // shown again.
        EXPECT_LT(cursor.show(false), 0);
        ASSERT_TRUE(cursor.query(showing));
        EXPECT_FALSE(showing);
        EXPECT_GE(cursor.show(true), 0);

        gui::SystemCursor::Rect rect{};
        ASSERT_TRUE(cursor.getWindowRect(rect));
        EXPECT_EQ(rect.right - rect.left, 200);
        EXPECT_EQ(rect.bottom - rect.top, 100);
        // A zero-sized rectangle at the window's centre holds the pointer at one point; passing
        // nullptr releases it.
        gui::SystemCursor::Rect centre{rect.left + 100, rect.top + 50, rect.left + 100, rect.top + 50};
        cursor.clip(&centre);
        cursor.clip(nullptr);
    }
}

// The input library reads the mouse through a connection of its own: holding
// the pointer must leave that connection its motion and button events.
TEST(X11SystemCursorTest, AHeldPointerStillReportsToTheWindowsOtherListeners)
{
    x11_test::OwnDisplay ownDisplay;
    x11_test::X11TestWindow x11(30, 20, 200, 100);
    // A second connection stands in for the input library's own connection to the mouse.
    Display* listener = XOpenDisplay(nullptr);
    if (!x11.isOpen() || !listener)
        GTEST_SKIP() << "no X display";
    Display* display = x11.display;
    const Window window = x11.window;
    XSelectInput(listener, window, PointerMotionMask | ButtonPressMask | ButtonReleaseMask);
    XSync(listener, False);
    {
        gui::X11SystemCursor cursor(display, window);
        // Moves the pointer to (100, 60), which lies inside the window placed at (30, 20) with
        // size 200 x 100.
        XTestFakeMotionEvent(display, 0, 100, 60, 0);
        XSync(display, False);
        gui::SystemCursor::Rect rect{};
        ASSERT_TRUE(cursor.getWindowRect(rect));
        gui::SystemCursor::Rect centre{rect.left + 100, rect.top + 50, rect.left + 100, rect.top + 50};
        cursor.clip(&centre);
        XSync(listener, False);
        // Events from before the hold are drained, so the counts below cover only input that comes
        // while the pointer is held.
        while (XPending(listener))
        {
            XEvent skipped;
            XNextEvent(listener, &skipped);
        }

        XTestFakeMotionEvent(display, 0, 140, 70, 0);
        XTestFakeButtonEvent(display, 1, True, 0);
        XTestFakeButtonEvent(display, 1, False, 0);
        XSync(display, False);
        XSync(listener, False);
        int motions = 0, presses = 0;
        while (XPending(listener))
        {
            XEvent event;
            XNextEvent(listener, &event);
            motions += event.type == MotionNotify;
            presses += event.type == ButtonPress;
        }
        EXPECT_GT(motions, 0);
        // The single press must arrive exactly once; the release is not counted.
        EXPECT_EQ(1, presses);
        cursor.clip(nullptr);
    }
    XCloseDisplay(listener);
}

} // namespace

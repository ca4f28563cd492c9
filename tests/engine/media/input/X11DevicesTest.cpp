#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/media/gui/X11SystemCursor.h"
#include "engine/media/input/ButtonCodes.h"
#include "engine/media/input/ButtonTranslator.h"
#include "engine/media/input/InputDevices.h"
#include "engine/media/input/InputSystem.h"

// Last: Xlib's macros clash with other headers.
#include "engine/media/X11TestWindow.h"
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace
{

OIS::ParamList windowParameters(const x11_test::X11TestWindow& x11)
{
    OIS::ParamList parameters;
    parameters.insert(std::make_pair("WINDOW", std::to_string(x11.window)));
    return parameters;
}

// The real devices on a window of the test's X server: several input systems
// on one window must share one set of devices.
TEST(X11DevicesTest, AllInputSystemsOfAWindowShareOneDeviceOwner)
{
    x11_test::X11TestWindow x11(0, 0, 320, 240);
    if (!x11.isOpen())
        GTEST_SKIP() << "no X display";
    {
        input::InputSystem menu(windowParameters(x11), 320, 240);
        input::InputSystem ingame(windowParameters(x11), 320, 240);
        boost::shared_ptr<input::InputDevices> devices = input::InputDevices::getShared(windowParameters(x11));
        EXPECT_EQ(devices.use_count(), 3);
        EXPECT_EQ(devices->getMouse()->getMouseState().width, 320);
        EXPECT_TRUE(menu.update(0.016f));
        // Keys are named by the keyboard itself.
        boost::shared_ptr<input::ButtonTranslator> translator = menu.createButtonTranslator();
        EXPECT_FALSE(translator->getButtonName(OIS::KC_ESCAPE).empty());
        // ... in the words a player knows, not the system's own.
        const std::pair<OIS::KeyCode, const char*> keys[] = {
            {OIS::KC_LMENU, "Left Alt"},     {OIS::KC_LCONTROL, "Left Ctrl"}, {OIS::KC_RSHIFT, "Right Shift"},
            {OIS::KC_W, "W"},                {OIS::KC_SPACE, "Space"},        {OIS::KC_BACK, "Backspace"},
            {OIS::KC_PGUP, "Page Up"},       {OIS::KC_CAPITAL, "Caps Lock"},  {OIS::KC_RETURN, "Return"}};
        for (const auto& key : keys)
            EXPECT_EQ(translator->getButtonName(key.first), key.second) << key.first;
        EXPECT_EQ(translator->getButtonName(239), "Right click");
        ingame.pause();
        EXPECT_TRUE(ingame.update(0.016f));
    }
}

// Where the pointer was when each button went down, as a window sees it.
class PointerAtPresses : public input::InputHandler
{
public:
    void mouseMoved(const algebra::Vector3d& absolute, const algebra::Vector3d& relative) override
    {
        pointer = absolute;
        motion += relative;
    }
    void buttonPressed(int code, int /*device*/, unsigned char /*text*/) override
    {
        if (code == input::MOUSE_BASE_CODE)
            presses.push_back(pointer);
    }

    algebra::Vector3d pointer;
    algebra::Vector3d motion;
    std::vector<algebra::Vector3d> presses;
};

// A move and a click read in the same frame (a slow frame, a quick hand): the
// click lands where the pointer went, and the motion is counted once.
TEST(X11DevicesTest, AClickReadWithAMoveLandsWhereThePointerWent)
{
    x11_test::OwnDisplay ownDisplay;
    x11_test::X11TestWindow x11(0, 0, 320, 240);
    if (!x11.isOpen())
        GTEST_SKIP() << "no X display";
    Display* display = x11.display;
    {
        input::InputSystem menu(windowParameters(x11), 320, 240);
        boost::shared_ptr<PointerAtPresses> handler(new PointerAtPresses);
        menu.addInputHandler(handler);
        // Away from where the move below goes.
        XTestFakeMotionEvent(display, -1, 40, 30, 0);
        XSync(display, False);
        // No motion comes when the pointer stood there already.
        const auto moved = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        do
            menu.update(0.016f);
        while (handler->motion.length() == 0 && std::chrono::steady_clock::now() < moved);
        const algebra::Vector3d pointerBefore = handler->pointer;
        const algebra::Vector3d motionBefore = handler->motion;
        XTestFakeMotionEvent(display, -1, 200, 150, 0);
        XTestFakeButtonEvent(display, 1, True, 0);
        XTestFakeButtonEvent(display, 1, False, 0);
        XSync(display, False);
        // All three reach the devices' connection before its read; a slow
        // machine may still hand them over in later reads.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do
            menu.update(0.016f);
        while (handler->presses.empty() && std::chrono::steady_clock::now() < deadline);
        ASSERT_EQ(handler->presses.size(), 1u);
        EXPECT_EQ(handler->presses[0].getX(), handler->pointer.getX());
        EXPECT_EQ(handler->presses[0].getY(), handler->pointer.getY());
        EXPECT_EQ((handler->pointer - pointerBefore).getX(), (handler->motion - motionBefore).getX());
        EXPECT_EQ((handler->pointer - pointerBefore).getY(), (handler->motion - motionBefore).getY());
        EXPECT_NE(handler->pointer.getX(), pointerBefore.getX());
    }
}

// Every press a window hears, in the order it hears them.
class PressOrder : public input::InputHandler
{
public:
    void buttonPressed(int code, int /*device*/, unsigned char /*text*/) override { presses.push_back(code); }

    std::vector<int> presses;
};

// A key, a click and another key read in the same frame (a slow frame, a
// quick hand) reach the windows in the order they were made: text typed
// before a click on another box belongs to the box it was typed in.
TEST(X11DevicesTest, KeysAndClicksReadInOneFrameKeepTheirOrder)
{
    x11_test::OwnDisplay ownDisplay;
    x11_test::X11TestWindow x11(0, 0, 320, 240);
    if (!x11.isOpen())
        GTEST_SKIP() << "no X display";
    Display* display = x11.display;
    XSetInputFocus(display, x11.window, RevertToParent, CurrentTime);
    XTestFakeMotionEvent(display, -1, 100, 100, 0);
    XSync(display, False);
    {
        input::InputSystem menu(windowParameters(x11), 320, 240);
        boost::shared_ptr<PressOrder> handler(new PressOrder);
        menu.addInputHandler(handler);
        menu.update(0.016f);
        const KeyCode a = XKeysymToKeycode(display, XK_a);
        const KeyCode b = XKeysymToKeycode(display, XK_b);
        XTestFakeKeyEvent(display, a, True, 0);
        XTestFakeKeyEvent(display, a, False, 0);
        XTestFakeButtonEvent(display, 1, True, 0);
        XTestFakeButtonEvent(display, 1, False, 0);
        XTestFakeKeyEvent(display, b, True, 0);
        XTestFakeKeyEvent(display, b, False, 0);
        XSync(display, False);
        // All of them reach the devices' connections before the read.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do
            menu.update(0.016f);
        while (handler->presses.size() < 3 && std::chrono::steady_clock::now() < deadline);
        EXPECT_THAT(handler->presses, testing::ElementsAre(OIS::KC_A, input::MOUSE_BASE_CODE, OIS::KC_B));
    }
}

// What the view turns by: the mouse's motion as each frame's handlers read it.
class LookReader : public input::InputHandler
{
public:
    bool update(float /*dt*/) override
    {
        turned += mouse->getMouseState().X.rel;
        return true;
    }

    int turned = 0;
};

// Where the pointer is in the window, as the X server sees it.
int pointerX(Display* display, Window window)
{
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &mask);
    return x;
}

// In play the pointer is held at the window's centre: moved on and on to the
// right, it goes back after each read and the view turns by every move, never
// by the way back. Let go, it stays where the mouse takes it.
TEST(X11DevicesTest, AHeldPointerGoesBackToTheCentreAndTurnsByEveryMove)
{
    x11_test::OwnDisplay ownDisplay;
    x11_test::X11TestWindow x11(0, 0, 320, 240);
    if (!x11.isOpen())
        GTEST_SKIP() << "no X display";
    Display* display = x11.display;
    const int centre = 160;
    {
        input::InputSystem ingame(windowParameters(x11), 320, 240);
        boost::shared_ptr<LookReader> look(new LookReader);
        ingame.addInputHandler(look);
        XTestFakeMotionEvent(display, -1, centre, 120, 0);
        XSync(display, False);
        input::InputDevices::holdSharedPointer(true);
        // Each move waits until it is read and the pointer is back: far more
        // motion than the window is wide.
        const int moves = 40;
        for (int move = 1; move <= moves; ++move)
        {
            XTestFakeRelativeMotionEvent(display, 20, 0, 0);
            XSync(display, False);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            do
                ingame.update(0.016f);
            while ((look->turned < 20 * move || pointerX(display, x11.window) != centre) &&
                   std::chrono::steady_clock::now() < deadline);
            ASSERT_EQ(pointerX(display, x11.window), centre) << "move " << move;
            ASSERT_EQ(look->turned, 20 * move) << "move " << move;
        }

        input::InputDevices::holdSharedPointer(false);
        XTestFakeRelativeMotionEvent(display, 20, 0, 0);
        XSync(display, False);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do
            ingame.update(0.016f);
        while (look->turned < 20 * (moves + 1) && std::chrono::steady_clock::now() < deadline);
        // Read again: nothing brings it back.
        ingame.update(0.016f);
        XSync(display, False);
        ingame.update(0.016f);
        EXPECT_EQ(look->turned, 20 * (moves + 1));
        EXPECT_EQ(pointerX(display, x11.window), centre + 20);
    }
}

// A player who turns to another window takes the keys away: from then on the
// pointer is let go at once, and crossing the game's window turns nothing,
// until the keys come back.
TEST(X11DevicesTest, AWindowWithoutTheKeysReadsNoMotionAndLetsThePointerGo)
{
    x11_test::OwnDisplay ownDisplay;
    x11_test::X11TestWindow x11(0, 0, 320, 240);
    x11_test::X11TestWindow other(400, 0, 100, 100);
    if (!x11.isOpen() || !other.isOpen())
        GTEST_SKIP() << "no X display";
    Display* display = x11.display;
    const int centre = 160;
    {
        input::InputSystem ingame(windowParameters(x11), 320, 240);
        boost::shared_ptr<LookReader> look(new LookReader);
        ingame.addInputHandler(look);
        gui::X11SystemCursor cursor(display, x11.window);
        gui::SystemCursor::Rect middle{centre, 120, centre, 120};
        XTestFakeMotionEvent(display, -1, 100, 120, 0);
        XSync(display, False);
        // Reads until the view has turned so far, and once more.
        auto readUntilTurned = [&](int expected, bool back) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            do
                ingame.update(0.016f);
            while ((look->turned < expected || (back && pointerX(display, x11.window) != centre)) &&
                   std::chrono::steady_clock::now() < deadline);
            ingame.update(0.016f);
            XSync(display, False);
        };
        // A motion in play: the held pointer goes back to the centre.
        cursor.clip(&middle);
        XTestFakeRelativeMotionEvent(display, 20, 0, 0);
        XSync(display, False);
        readUntilTurned(20, true);
        ASSERT_EQ(look->turned, 20);
        ASSERT_EQ(pointerX(display, x11.window), centre);

        // Another window takes the keys; the pointer crosses the game's
        // window. The window asks nothing of the cursor meanwhile: the game
        // asks only when it reads motion.
        XSetInputFocus(display, other.window, RevertToParent, CurrentTime);
        XSync(display, False);
        for (int move = 0; move < 2; ++move)
        {
            XTestFakeRelativeMotionEvent(display, 20, 0, 0);
            XSync(display, False);
        }
        // The keys come back: only the motion made since turns the view.
        XSetInputFocus(display, x11.window, RevertToParent, CurrentTime);
        XSync(display, False);
        XTestFakeRelativeMotionEvent(display, 20, 0, 0);
        XSync(display, False);
        readUntilTurned(40, false);
        EXPECT_EQ(look->turned, 40);
        EXPECT_EQ(pointerX(display, x11.window), centre + 60) << "the pointer was held after the keys went";
    }
}

} // namespace

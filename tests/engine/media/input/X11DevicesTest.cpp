#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/media/input/ButtonCodes.h"
#include "engine/media/input/ButtonTranslator.h"
#include "engine/media/input/InputDevices.h"
#include "engine/media/input/InputSystem.h"

// Last: Xlib's macros clash with other headers.
#include "engine/media/X11TestWindow.h"
#include <X11/extensions/XTest.h>

namespace
{

OIS::ParamList windowParameters(const x11_test::X11TestWindow& x11)
{
    OIS::ParamList parameters;
    parameters.insert(std::make_pair("WINDOW", std::to_string(x11.window)));
    return parameters;
}

// The real input library on a window of the test's X server: several input
// systems on one window must share one set of devices.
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
        // All three reach the input library's connection before its read; a
        // slow machine may still hand them over in later reads.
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

} // namespace

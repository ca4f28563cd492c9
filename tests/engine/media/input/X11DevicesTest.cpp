#include <cstdlib>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/media/input/ButtonTranslator.h"
#include "engine/media/input/InputDevices.h"
#include "engine/media/input/InputSystem.h"

// Last: Xlib's macros clash with other headers.
#include <X11/Xlib.h>

namespace
{

// The real input library on a window of the test's X server: several input
// systems on one window must share one set of devices.
TEST(X11DevicesTest, AllInputSystemsOfAWindowShareOneDeviceOwner)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        GTEST_SKIP() << "no X display";
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 320, 240, 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);
    {
        OIS::ParamList parameters;
        parameters.insert(std::make_pair("WINDOW", std::to_string(window)));
        input::InputSystem menu(parameters, 320, 240);
        input::InputSystem ingame(parameters, 320, 240);
        boost::shared_ptr<input::InputDevices> devices = input::InputDevices::getShared(parameters);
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
    XDestroyWindow(display, window);
    XCloseDisplay(display);
}

} // namespace

/*
 * Drives input::InputSystem through fake keyboard, mouse and joystick devices and checks, frame by
 * frame, the calls its handlers receive. The fixture builds one shared InputDevices over the
 * fakes, puts an InputSystem with a RecordingHandler on it, and frame() runs one update and
 * returns exactly what was logged in it. The tests pin down one numbering for all buttons: keys by
 * key code, the mouse from 238, and each gamepad from 241 in steps of 20, with its hat directions
 * at offsets 16 to 19. They also check delivery order within a frame, polling, names, pausing, and
 * how several systems share one set of devices.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/media/input/ButtonTranslator.h"
#include "engine/media/input/InputDevices.h"
#include "engine/media/input/InputSystem.h"
#include "engine/media/input/FakeDevices.h"

namespace
{

// Writes every call it gets as one line, so a test compares whole sequences.
class RecordingHandler : public input::InputHandler
{
public:
    // Logs "update" and returns keepRunning, so a test can make the system stop its walk over the
    // handlers here.
    bool update(float) override
    {
        log.push_back("update");
        return keepRunning;
    }
    void onPaused() override { log.push_back("paused"); }
    void onResumed() override { log.push_back("resumed"); }
    // Each coordinate is cut to int before printing, so expectations compare whole numbers.
    void mouseMoved(const algebra::Vector3d& a, const algebra::Vector3d& r) override
    {
        log.push_back("move " + std::to_string(int(a.getX())) + " " + std::to_string(int(a.getY())) + " " +
                      std::to_string(int(a.getZ())) + " " + std::to_string(int(r.getX())) + " " + std::to_string(int(r.getY())) +
                      " " + std::to_string(int(r.getZ())));
    }
    void buttonPressed(int code, int device, unsigned char text) override
    {
        // text is an unsigned char, so std::to_string prints its numeric value: 'a' becomes 97.
        log.push_back("press " + std::to_string(code) + " " + std::to_string(device) + " " + std::to_string(text));
    }
    void buttonReleased(int code, int device) override
    {
        log.push_back("release " + std::to_string(code) + " " + std::to_string(device));
    }

    std::vector<std::string> log;
    bool keepRunning = true;
};

class InputSystemTest : public ::testing::Test
{
protected:
    // Two gamepads unless a subclass asks for fewer (OnePadTest passes 1). The fake joysticks are
    // owned here and handed over as raw pointers. keyboard, mouse and joysticks are declared
    // before shared and system, so they are destroyed after them. handler is already built when
    // this body runs, because members are initialised first.
    explicit InputSystemTest(int pads = 2)
    {
        for (int i = 0; i < pads; ++i)
            joysticks.emplace_back(new fakes::FakeJoystick());
        std::vector<OIS::JoyStick*> devices;
        for (auto& joystick : joysticks)
            devices.push_back(joystick.get());
        shared.reset(new input::InputDevices(&keyboard, &mouse, devices));
        system.reset(new input::InputSystem(shared, 1366, 768));
        system->addInputHandler(handler);
    }

    // Clearing first makes the result hold only what this one update delivered, ending with the
    // handler's "update".
    std::vector<std::string> frame()
    {
        handler->log.clear();
        system->update(0.016f);
        return handler->log;
    }

    fakes::FakeKeyboard keyboard;
    fakes::FakeMouse mouse;
    std::vector<std::unique_ptr<fakes::FakeJoystick>> joysticks;
    boost::shared_ptr<input::InputDevices> shared;
    boost::shared_ptr<input::InputSystem> system;
    boost::shared_ptr<RecordingHandler> handler{new RecordingHandler()};
};

using Log = std::vector<std::string>;

TEST_F(InputSystemTest, EveryDeviceSpeaksTheOneButtonNumbering)
{
    struct Case
    {
        std::function<void()> act;
        std::string expected;
    };
    // Each action gets its own frame, so every expectation is one event followed by the update.
    // Keys carry device 0, the mouse 238, gamepad 0 241 and gamepad 1 261, and presses that are
    // not keys carry text 32. 0x1E9 is 489, and 489 - 256 = 233. Numpad keys report their own
    // digit's character (55, 48) whatever text the device gave. Joystick buttons past 15 run on
    // into the hat codes and the next range: 241 + 16 = 257, and 241 + 20 = 261.
    const std::vector<Case> cases = {
        {[&] { keyboard.press(OIS::KC_A, 'a'); }, "press 30 0 97"},
        {[&] { keyboard.press(OIS::KC_A, 0x1E9); }, "press 30 0 233"}, // cut to 8 bits
        {[&] { keyboard.press(OIS::KC_NUMPAD7, 0); }, "press 71 0 55"},
        {[&] { keyboard.press(OIS::KC_NUMPAD0, 'x'); }, "press 82 0 48"},
        {[&] { keyboard.release(OIS::KC_ESCAPE); }, "release 1 0"},
        {[&] { mouse.press(0); }, "press 238 238 32"},
        {[&] { mouse.release(2); }, "release 240 238"},
        {[&] { mouse.press(3); }, "press 241 238 32"}, // side buttons land in gamepad 0's range
        {[&] { joysticks[0]->press(5); }, "press 246 241 32"},
        {[&] { joysticks[1]->release(0); }, "release 261 261"},
        {[&] { joysticks[0]->press(16); }, "press 257 241 32"},
        {[&] { joysticks[0]->press(20); }, "press 261 241 32"},
        {[&] { mouse.move(10, 20, 120, 1, -2, 120); }, "move 10 20 120 1 -2 120"},
    };
    for (const Case& c : cases)
    {
        c.act();
        // Streaming c.expected names the failing case in the test output.
        EXPECT_EQ(frame(), (Log{c.expected, "update"})) << c.expected;
    }
}

// The events are made gamepad, keyboard, mouse, but they arrive as mouse (239), keyboard (48),
// gamepad 0 (241 + 1 = 242), and only then comes the handler's update.
TEST_F(InputSystemTest, OneFrameDeliversMouseThenKeyboardThenGamepadsBeforeUpdates)
{
    joysticks[0]->press(1);
    keyboard.press(OIS::KC_B, 'b');
    mouse.press(1);
    EXPECT_EQ(frame(), (Log{"press 239 238 32", "press 48 0 98", "press 242 241 32", "update"}));
}

// Each step moves hat 0 and expects only the difference from the previous direction. A diagonal
// holds two codes: NorthEast is up 257 plus right 259. A direction that stays held is not pressed
// again, presses come before releases, and repeating a direction yields nothing.
TEST_F(InputSystemTest, HatChangesBecomePressesAndReleasesOfItsDirections)
{
    using OIS::Pov;
    struct Step
    {
        int direction;
        Log expected;
    };
    const std::vector<Step> steps = {
        {Pov::NorthEast, {"press 257 241 32", "press 259 241 32"}},
        {Pov::Centered, {"release 257 241", "release 259 241"}},
        {Pov::North, {"press 257 241 32"}},
        {Pov::NorthEast, {"press 259 241 32"}},
        {Pov::South, {"press 258 241 32", "release 257 241", "release 259 241"}},
        {Pov::SouthWest, {"press 260 241 32"}},
        {Pov::SouthWest, {}},
    };
    for (const Step& step : steps)
    {
        joysticks[0]->moveHat(0, step.direction);
        Log expected = step.expected;
        expected.push_back("update");
        EXPECT_EQ(frame(), expected) << step.direction;
    }
    // A second hat goes through the same stored state: south-west is already down.
    joysticks[0]->moveHat(1, Pov::West);
    // Before this, hat 0 was left at south-west, so 258 and 260 are down. West keeps 260 and
    // releases only 258.
    EXPECT_EQ(frame(), (Log{"release 258 241", "update"}));
}

// With base 281 the hat codes are 297 up, 298 down, 299 right and 300 left. Each call is compared
// with the stored state, so NorthWest followed by SouthEast presses 298 and 299 and releases 297
// and 300. Unused slots stay 0, and an unknown bit is ignored, leaving north alone.
TEST(JoystickTest, UpdatePovReportsAtMostTwoDirectionsEachWay)
{
    using OIS::Pov;
    fakes::FakeJoystick device;
    input::Joystick joystick(281, &device);
    struct Case
    {
        int state;
        int pressed1, pressed2, released1, released2;
    };
    const Case cases[] = {
        {Pov::NorthWest, 297, 300, 0, 0},
        {Pov::SouthEast, 298, 299, 297, 300},
        {Pov::South, 0, 0, 299, 0},
        {Pov::Centered, 0, 0, 298, 0},
        {0x10001 /* an unknown bit and north */, 297, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        input::PovChange change = joystick.updatePov(c.state);
        EXPECT_EQ(change.pressed1, c.pressed1) << c.state;
        EXPECT_EQ(change.pressed2, c.pressed2) << c.state;
        EXPECT_EQ(change.released1, c.released1) << c.state;
        EXPECT_EQ(change.released2, c.released2) << c.state;
    }
    EXPECT_EQ(joystick.getPovCode(0x2), 297); // anything else reads as up
}

// Values within ±8000 read as 0, and full deflection reads ±10. 20384 lands at 5, as a linear
// scale from the dead-zone edge gives: (20384 - 8000) / (32767 - 8000) * 10 ≈ 5. Axis 1 feeds the
// primary stick's X and axis 3 the secondary's.
TEST(JoystickTest, SticksIgnoreTheCentreAndReachTenAtFullDeflection)
{
    fakes::FakeJoystick device;
    input::Joystick joystick(241, &device);
    const struct
    {
        int value;
        float expected;
    } cases[] = {{0, 0}, {8000, 0}, {-8000, 0}, {-32768, -10}, {32767, 10}, {20384, 5}, {-20384, -5}};
    for (const auto& c : cases)
    {
        device.setAxis(1, c.value);
        device.setAxis(3, c.value);
        EXPECT_NEAR(joystick.getPrimaryStick().getX(), c.expected, 0.01) << c.value;
        EXPECT_NEAR(joystick.getSecondaryStick().getX(), c.expected, 0.01) << c.value;
    }
    device.setAxis(0, -32768);
    device.setAxis(2, 32767);
    device.setHat(0, OIS::Pov::NorthWest);
    EXPECT_EQ(joystick.getPovVector(), algebra::Vector3d(-10, -10, 0));
    // After the loop, axes 1 and 3 hold -20384, which reads as -5. Pointer X is that primary X
    // plus the hat's -10. Y is the primary Y from axis 0 (-10) plus the hat's -10. Z matches axis
    // 2's full deflection.
    algebra::Vector3d motion = joystick.getPointerMotion();
    EXPECT_NEAR(motion.getX(), -5 - 10, 0.01);
    EXPECT_NEAR(motion.getY(), -10 - 10, 0.01);
    EXPECT_NEAR(motion.getZ(), 10, 0.01);

    // Built with (16, 3), the device yields zero sticks even with axis 0 at full deflection.
    fakes::FakeJoystick threeAxes(16, 3);
    threeAxes.setAxis(0, 32767);
    input::Joystick small(241, &threeAxes);
    EXPECT_EQ(small.getPrimaryStick(), algebra::Vector3d(0, 0, 0));
    EXPECT_EQ(small.getSecondaryStick(), algebra::Vector3d(0, 0, 0));
}

// isButtonDown asks the devices rather than replaying the frame's events: the hats are set after
// the last frame, yet 257 and 259 read down. 0b101 sets mouse bits 0 and 2, so 238 and 240 are
// down and 239 is not. Gamepad 1's button 3 is 261 + 3 = 264. Codes of absent gamepads (281, 301)
// and codes outside every range (-1, 400) read false.
TEST_F(InputSystemTest, IsButtonDownPollsTheDeviceOfEachRange)
{
    keyboard.press(OIS::KC_W, 'w');
    mouse.setButtons(0b101);
    joysticks[1]->press(3);
    frame();
    joysticks[0]->setHat(0, OIS::Pov::NorthEast);
    joysticks[0]->setHat(1, OIS::Pov::South); // polling reads the first hat only

    const struct
    {
        int code;
        bool down;
    } cases[] = {{17, true},   {18, false}, {238, true},  {239, false}, {240, true},  {257, true},
                 {258, false}, {259, true}, {260, false}, {264, true},  {263, false}, {241, false},
                 {281, false}, {301, false}, {-1, false}, {400, false}};
    for (const auto& c : cases)
        EXPECT_EQ(handler->isButtonDown(c.code), c.down) << c.code;
}

class OnePadTest : public InputSystemTest
{
protected:
    OnePadTest() : InputSystemTest(1) {}
};

// With one pad, code 261 has no device to poll, yet the translator still names it after gamepad 1.
TEST_F(OnePadTest, CodesOfAMissingGamepadAreNeverDown)
{
    joysticks[0]->press(0);
    frame();
    EXPECT_TRUE(handler->isButtonDown(241));
    EXPECT_FALSE(handler->isButtonDown(261));
    EXPECT_EQ(system->createButtonTranslator()->getButtonName(261), "Gamepad1 Button0");
}

// Names follow the ranges: 280 - 261 = 19 is gamepad 1's left, and 299 - 281 = 18 is gamepad 2's
// right. Key code 30 gets the name the fake keyboard yields.
TEST_F(InputSystemTest, ButtonNamesFollowTheNumbering)
{
    boost::shared_ptr<input::ButtonTranslator> translator = system->createButtonTranslator();
    const struct
    {
        int code;
        const char* name;
    } cases[] = {{238, "Left click"},       {239, "Right click"},     {240, "Middle click"},
                 {246, "Gamepad0 Button5"}, {280, "Gamepad1 Left"},   {257, "Gamepad0 Up"},
                 {278, "Gamepad1 Down"},    {299, "Gamepad2 Right"},  {301, "Gamepad3 Button0"},
                 {321, "Gamepad3 Button20"}, {30, "Key30"}};
    for (const auto& c : cases)
        EXPECT_EQ(translator->getButtonName(c.code), c.name) << c.code;
}

// While paused, update still captures the devices (captures rises by one) but calls no handler,
// not even update. The press is consumed and never delivered, so after resume only the later
// release arrives.
TEST_F(InputSystemTest, APausedSystemCapturesButDeliversNothing)
{
    system->pause();
    system->pause(); // not guarded: every call tells the handlers
    EXPECT_EQ(handler->log, (Log{"paused", "paused"}));

    keyboard.press(OIS::KC_A, 'a');
    mouse.press(0);
    joysticks[0]->moveHat(0, OIS::Pov::North);
    int captures = keyboard.captures;
    EXPECT_EQ(frame(), Log{});
    EXPECT_EQ(keyboard.captures, captures + 1);

    system->resume();
    EXPECT_EQ(handler->log, Log{"resumed"});
    keyboard.release(OIS::KC_A);
    EXPECT_EQ(frame(), (Log{"release 30 0", "update"})); // the press during the pause is lost
}

// One capture serves every system on the shared devices. The paused system's update reads the
// release, yet the other system still delivers it on its own update, and the paused system's
// handler gets nothing.
TEST_F(InputSystemTest, EveryInputSystemGetsEveryEventOfTheSharedDevices)
{
    input::InputSystem other(shared, 1366, 768);
    boost::shared_ptr<RecordingHandler> otherHandler(new RecordingHandler());
    other.addInputHandler(otherHandler);

    keyboard.press(OIS::KC_E, 'e');
    frame();
    other.update(0.016f);
    EXPECT_EQ(handler->log, (Log{"press 18 0 101", "update"}));
    EXPECT_EQ(otherHandler->log, (Log{"press 18 0 101", "update"}));

    other.pause();
    otherHandler->log.clear();
    handler->log.clear();
    keyboard.release(OIS::KC_E);
    other.update(0.016f); // this capture reads the event for both systems
    system->update(0.016f);
    EXPECT_EQ(handler->log, (Log{"release 18 0", "update"}));
    EXPECT_EQ(otherHandler->log, Log{});
}

// A look handler reads the mouse's motion in its update, in whichever system
// it is: a motion reaches it once, whatever systems come before it.
TEST_F(InputSystemTest, TheMouseMotionOfAFrameReachesEverySystemsUpdateOnce)
{
    struct MotionReader : input::InputHandler
    {
        bool update(float) override
        {
            seen.push_back(mouse->getMouseState().X.rel);
            return true;
        }
        std::vector<int> seen;
    };
    input::InputSystem later(shared, 1366, 768);
    boost::shared_ptr<MotionReader> reader(new MotionReader());
    later.addInputHandler(reader);
    boost::shared_ptr<MotionReader> first(new MotionReader());
    system->addInputHandler(first);

    mouse.move(600, 200, 0, 16, 0, 0);
    // In frame one both readers see 16 and in frame two 0. The earlier system's capture does not
    // use the motion up for the later one, and the next frame repeats none of it.
    for (int frames = 0; frames < 2; ++frames)
    {
        system->update(0.016f);
        later.update(0.016f);
    }
    EXPECT_EQ(first->seen, (std::vector<int>{16, 0}));
    EXPECT_EQ(reader->seen, (std::vector<int>{16, 0}));
}

// The first handler returning false makes update return false before the second handler runs. Once
// that handler is removed, the walk reaches the second.
TEST_F(InputSystemTest, AFalseUpdateStopsTheWalk)
{
    boost::shared_ptr<RecordingHandler> second(new RecordingHandler());
    system->addInputHandler(second);
    handler->keepRunning = false;
    EXPECT_FALSE(system->update(0.016f));
    EXPECT_TRUE(second->log.empty());

    system->removeInputHandler(handler);
    EXPECT_TRUE(system->update(0.016f));
    EXPECT_EQ(second->log, Log{"update"});
}

} // namespace

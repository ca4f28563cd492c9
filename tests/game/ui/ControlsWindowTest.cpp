/*
 * Exercises the controls window, where clicking an action's button captures the next key, mouse or
 * gamepad press as that action's binding. SetUp registers a DefaultHandlerProbe before the
 * ControlsWindowHandler, then opens the controls layout from the options layout. Tests click a
 * binding button, feed presses through the fake keyboard, mouse and joysticks, run frames, and
 * check the stored binding, the caption, whether the window is enabled, the pointer, the write
 * count and the settings file bytes. The KeyCapture singleton's active flag tells the probe when a
 * capture is running.
 */
#include <string>

#include "game/ui/ControlsWindowHandler.h"
#include "game/ui/KeyCapture.h"
#include "game/ui/UiFixture.h"

namespace
{

// Stands for the handlers of the input system "Default" that see a press
// before the windows: the pause window, the chat, push to talk.
class DefaultHandlerProbe : public input::InputHandler
{
public:
    // Records a press only below code 238 and only while no capture is active, so any entry in
    // seen is a press that other handlers also received outside a capture.
    void buttonPressed(int code, int /*device*/, unsigned char /*text*/) override
    {
        if (code < 238 && !tolvek::KeyCapture::getInstance()->isActive())
            seen.push_back(code); // keys only: the clicks that start a capture come before it
    }
    std::vector<int> seen;
};

class ControlsWindowTest : public fixtures::UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        callerLayout = load("Options.layout");
        controlsLayout = load("Controls.layout");
        probe.reset(new DefaultHandlerProbe());
        // The probe is added before the handler. TearDown removes only the handler and leaves the
        // probe registered.
        input->addInputHandler(probe);
        // Building a handler fills the captions and the slider from the current settings, which is
        // why later tests build a second handler to recheck them.
        handler.reset(new tolvek::ControlsWindowHandler(controlsLayout, settings, input->createButtonTranslator(),
                                                        guiSystem));
        input->addInputHandler(handler);
        callerLayout->show();
        controlsLayout->showFrom(callerLayout, false);
    }
    void TearDown() override
    {
        input->removeInputHandler(handler);
        handler.reset();
        UiFixture::TearDown();
    }

    MyGUI::Widget* widget(const std::string& name) const { return controlsLayout->findWidget(name); }
    std::string caption(const std::string& name) const
    {
        return widget(name)->castType<MyGUI::TextBox>()->getCaption();
    }
    MyGUI::ScrollBar* sensitivitySlider() const
    {
        return widget("MouseSensibilitySlider")->castType<MyGUI::ScrollBar>();
    }

    boost::shared_ptr<gui::GuiLayout> callerLayout;
    boost::shared_ptr<gui::GuiLayout> controlsLayout;
    boost::shared_ptr<DefaultHandlerProbe> probe;
    boost::shared_ptr<tolvek::ControlsWindowHandler> handler;
};

TEST_F(ControlsWindowTest, AClickedButtonTakesTheNextPressAndTheWindowWaitsForItsRelease)
{
    // Before the click the caption shows the stored run binding; during the capture the window is
    // disabled and the pointer is hidden.
    EXPECT_EQ(caption("RunButton"), "Key42");
    click(widget("RunButton"));
    EXPECT_EQ(caption("RunButton"), "Press any key (or Esc to cancel)");
    EXPECT_FALSE(controlsLayout->isEnabled());
    EXPECT_FALSE(gui::MouseCursor::getInstance()->isVisible());

    keyboard.press(OIS::KC_F, 'f');
    // The binding is stored and written on the press, but the window stays disabled until the same
    // key is released.
    frame();
    EXPECT_EQ(settings->controls->run, OIS::KC_F);
    EXPECT_EQ(caption("RunButton"), "Key33");
    EXPECT_FALSE(controlsLayout->isEnabled());
    EXPECT_EQ(watch->writes(), 1);
    fixtures::GoldenSettings file;
    file.run = OIS::KC_F;
    EXPECT_EQ(settingsFile(), file.bytes());

    keyboard.release(OIS::KC_F);
    frame();
    EXPECT_TRUE(controlsLayout->isEnabled());
    EXPECT_TRUE(gui::MouseCursor::getInstance()->isVisible());
    // The probe is empty because the F press arrived while the capture was active.
    EXPECT_TRUE(probe->seen.empty());
    EXPECT_TRUE(controlsLayout->isVisible());
}

TEST_F(ControlsWindowTest, EscapeCancelsExceptForPauseAndReachesNoOtherHandlerWhileCaptured)
{
    struct Case
    {
        std::string button;
        int run;
        int pause;
        int writes;
    };
    // Escape cancels a capture on the run button, leaving run at 42 with no write. On the pause
    // button it is not a cancel: pause is expected to hold 1 and one write happens. Either way the
    // window stays open and enabled.
    for (const Case& c : {Case{"RunButton", 42, 1, 0}, Case{"PauseButton", 42, 1, 1}})
    {
        click(widget(c.button));
        tapKey(OIS::KC_ESCAPE);
        EXPECT_EQ(settings->controls->run, c.run) << c.button;
        EXPECT_EQ(settings->controls->pause, c.pause) << c.button;
        EXPECT_EQ(watch->writes(), c.writes) << c.button;
        EXPECT_TRUE(controlsLayout->isVisible()) << c.button;
        EXPECT_TRUE(controlsLayout->isEnabled()) << c.button;
    }
    EXPECT_EQ(caption("RunButton"), "Key42");
    EXPECT_TRUE(probe->seen.empty()); // the pause window never saw Escape

    // Nothing waits: Escape reaches everyone and closes the window.
    tapKey(OIS::KC_ESCAPE);
    // With no capture running, Escape reaches the probe and closes the window back to its caller.
    EXPECT_EQ(probe->seen, std::vector<int>{OIS::KC_ESCAPE});
    EXPECT_FALSE(controlsLayout->isVisible());
    EXPECT_TRUE(callerLayout->isVisible());
}

TEST_F(ControlsWindowTest, MouseAndGamepadButtonsBecomeBindingsAndTheAcceptKeyClicksAtOnce)
{
    click(widget("GrabButton"));
    mouse.press(OIS::MB_Right);
    mouse.release(OIS::MB_Right);
    frame();
    // The right mouse button is stored as 239 and captioned "Right click".
    EXPECT_EQ(settings->controls->grab, 239);
    EXPECT_EQ(caption("GrabButton"), "Right click");

    click(widget("GuiAcceptButton"));
    joysticks[0]->press(3);
    joysticks[0]->release(3);
    frame();
    const int gamepadButton = settings->controls->guiAccept;
    // Only a lower bound is checked for the gamepad value. The two bindings give two writes.
    EXPECT_GE(gamepadButton, 241);
    EXPECT_EQ(watch->writes(), 2);

    // The gamepad button now clicks at the pointer: here on "RunButton".
    pointAt(widget("RunButton"));
    joysticks[0]->press(3);
    // The press alone acts as a click and starts a capture on RunButton.
    frame();
    EXPECT_EQ(caption("RunButton"), "Press any key (or Esc to cancel)");
    // The press that clicked is not the binding; the next one is.
    joysticks[0]->release(3);
    frame();
    tapKey(OIS::KC_G);
    EXPECT_EQ(settings->controls->run, OIS::KC_G);
}

TEST_F(ControlsWindowTest, HidingTheWindowEndsACaptureAndKeepsTheBinding)
{
    click(widget("RunButton"));
    controlsLayout->hide(false); // the game ended or the player was kicked
    // Hiding the window ends the capture: the window is enabled again, the pointer comes back,
    // KeyCapture goes inactive and the caption reverts.
    EXPECT_TRUE(controlsLayout->isEnabled());
    EXPECT_TRUE(gui::MouseCursor::getInstance()->isVisible());
    EXPECT_FALSE(tolvek::KeyCapture::getInstance()->isActive());
    EXPECT_EQ(caption("RunButton"), "Key42");
    // A key pressed after hiding is not taken as a binding, and nothing is written.
    tapKey(OIS::KC_F);
    EXPECT_EQ(settings->controls->run, 42);
    EXPECT_EQ(watch->writes(), 0);
}

TEST_F(ControlsWindowTest, SensitivityMovesStoreTheirValueAndTheDefaultsComeBackInOneWrite)
{
    // The slider starts at 7. A move to position 7 still stores 1.2 and writes once. The cases
    // here and below fit steps of 0.15 from 0.15: 0.15 + 7 × 0.15 = 1.2.
    EXPECT_EQ(sensitivitySlider()->getScrollPosition(), 7u);
    sensitivitySlider()->eventScrollChangePosition(sensitivitySlider(), 7);
    EXPECT_EQ(settings->controls->mouseSensitivity, 1.2f);
    EXPECT_EQ(watch->writes(), 1);
    fixtures::GoldenSettings file;
    file.mouseSensitivity = 1.2f;
    EXPECT_EQ(settingsFile(), file.bytes());

    // Three more changes follow: invert X, run bound to W, and accept bound to Return. They
    // account for the three writes checked below.
    click(widget("InvertMouseXCheckbox"));
    EXPECT_TRUE(settings->controls->invertMouseX);
    click(widget("RunButton"));
    tapKey(OIS::KC_W);
    click(widget("GuiAcceptButton"));
    tapKey(OIS::KC_RETURN);
    // Run now shows the same caption as MoveForward, so binding a key that another action already
    // uses is accepted.
    EXPECT_EQ(caption("RunButton"), caption("MoveForwardButton"));
    EXPECT_EQ(watch->writes(), 3);

    // Loading the defaults writes the file once and puts every shown control back to the golden
    // defaults, including the accept binding.
    click(widget("LoadDefaultControlPreferencesButton"));
    EXPECT_EQ(watch->writes(), 1);
    EXPECT_EQ(settingsFile(), fixtures::GoldenSettings().bytes());
    EXPECT_EQ(caption("RunButton"), "Key42");
    EXPECT_EQ(caption("GuiAcceptButton"), "Left click");
    EXPECT_EQ(sensitivitySlider()->getScrollPosition(), 7u);
    EXPECT_FALSE(widget("InvertMouseXCheckbox")->castType<MyGUI::Button>()->getStateSelected());

    // The accept key shown is the one in force: Return no longer clicks.
    pointAt(widget("RunButton"));
    tapKey(OIS::KC_RETURN);
    EXPECT_EQ(caption("RunButton"), "Key42");
}

TEST_F(ControlsWindowTest, StoredSensitivitiesPlaceTheSliderWithinItsRange)
{
    struct Case
    {
        float stored;
        size_t position;
    };
    // A value between steps lands on the step below, so 1.25 gives 7. Values past either end are
    // held at 0 or 19: 50 gives 19 and -2 gives 0.
    for (const Case& c : {Case{1.25f, 7}, Case{0.15f, 0}, Case{3.0f, 19}, Case{50.0f, 19}, Case{-2.0f, 0}})
    {
        settings->controls->mouseSensitivity = c.stored;
        // A second handler on the same layout re-places the slider from the stored value.
        tolvek::ControlsWindowHandler other(controlsLayout, settings, input->createButtonTranslator(), guiSystem);
        EXPECT_EQ(sensitivitySlider()->getScrollPosition(), c.position) << c.stored;
    }
}

TEST_F(ControlsWindowTest, AnUnboundActionReadsUnassigned)
{
    // A binding of 0 is captioned "Unassigned".
    settings->controls->tab = 0;
    tolvek::ControlsWindowHandler other(controlsLayout, settings, input->createButtonTranslator(), guiSystem);
    EXPECT_EQ(caption("TabButton"), "Unassigned");
}

} // namespace

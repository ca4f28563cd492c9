/*
 * Tests how GuiSystem turns key, button and pointer input into GUI events. The accept key clicks
 * at the pointer, Escape is kept from windows, and gamepad buttons arrive as keys. Further tests
 * check that widget handlers report user changes but not changes made through the handler itself.
 * A fake system cursor records how the shared MouseCursor shows, clips and clamps the pointer, and
 * a fake joystick's hat moves the pointer on update. The fixture loads GuiTest.layout and shows it
 * before each test.
 */
#include <string>
#include <vector>

#include "engine/media/gui/CheckboxHandler.h"
#include "engine/media/gui/MouseCursor.h"
#include "engine/media/gui/SliderHandler.h"
#include "engine/media/gui/GuiFixture.h"
#include "engine/media/gui/LoggingHandlers.h"
#include "engine/media/input/FakeDevices.h"

namespace
{

using gui_test::Log;
using gui_test::LoggingButton;
using gui_test::LoggingCombobox;
using gui_test::LoggingSlider;

class GuiSystemTest : public fixtures::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        window = guiSystem->loadLayout("GuiTest.layout");
        window->show();
    }

    boost::shared_ptr<gui::GuiLayout> window;
    Log log;
};

TEST_F(GuiSystemTest, TheAcceptButtonClicksAtThePointerAndEscapeNeverReachesAWindow)
{
    const int ENTER = 28;
    const int ESCAPE = 1;
    LoggingButton ok(window->findWidget("OkButton"), log);
    MyGUI::Widget* edit = window->findWidget("EditA");
    std::function<void(MyGUI::Widget*, MyGUI::KeyCode, MyGUI::Char)> pressed =
        [this](MyGUI::Widget*, MyGUI::KeyCode key, MyGUI::Char) { log.push_back("key " + std::to_string(key.getValue())); };
    std::function<void(MyGUI::Widget*, MyGUI::KeyCode)> released =
        [this](MyGUI::Widget*, MyGUI::KeyCode key) { log.push_back("up " + std::to_string(key.getValue())); };
    // These delegates log every key press and release that reaches the edit box, which is how the
    // test shows what windows receive.
    edit->eventKeyButtonPressed += MyGUI::newDelegate(pressed, 1);
    edit->eventKeyButtonReleased += MyGUI::newDelegate(released, 2);
    guiSystem->setAcceptButton(ENTER);

    pointAt(window->findWidget("OkButton"));
    // The accept key clicks the button under the pointer, so "click" is logged and no "key 28"
    // reaches the edit box. Its release is still delivered as "up 28".
    guiSystem->buttonPressed(ENTER, 0, '\r');
    // The click moved the key focus to the button; type into the edit box again.
    MyGUI::InputManager::getInstance().setKeyFocusWidget(edit);
    guiSystem->buttonReleased(ENTER, 0);
    // The Escape press never reaches the edit box, as no "key 1" is logged; only its release does.
    guiSystem->buttonPressed(ESCAPE, 0, 27);
    guiSystem->buttonReleased(ESCAPE, 0);
    guiSystem->buttonPressed(30, 0, 'a');
    guiSystem->buttonPressed(246, 241, 32); // gamepad buttons reach windows as keys
    // An ordinary key such as 30 arrives as a key press, and so does the gamepad press.
    EXPECT_EQ(log, (Log{"click", "up 28", "up 1", "key 30", "key 246"}));

    log.clear();
    // While the pointer is hidden, the accept key and the fixture's click press neither click nor
    // reach the edit box as keys, so nothing is logged.
    gui::MouseCursor::getInstance()->hide();
    MyGUI::InputManager::getInstance().setKeyFocusWidget(edit);
    guiSystem->buttonPressed(ENTER, 0, '\r');
    guiSystem->buttonPressed(238, 238, 32);
    guiSystem->buttonReleased(238, 238);
    EXPECT_EQ(log, Log{});
    // MouseCursor comes from getInstance, so it is shown again here for the tests that follow.
    gui::MouseCursor::getInstance()->show();
}

class LoggingCheckbox : public gui::CheckboxHandler
{
public:
    LoggingCheckbox(MyGUI::Button* button, Log& log) : CheckboxHandler(button), log(log) {}
    void onCheckChanged(bool selected) override { log.push_back(selected ? "checked" : "unchecked"); }
    Log& log;
};

TEST_F(GuiSystemTest, WidgetHandlersAnswerTheirWidgetsEventsButNotTheirOwnChanges)
{
    MyGUI::Button* box = window->findWidget("TestCheckbox")->castType<MyGUI::Button>();
    // The handler is built on the box while it is unchecked.
    LoggingCheckbox checkbox(box, log);
    click(box);
    click(box);
    // Changing the state through the handler sets the widget but sends no onCheckChanged. The next
    // click then logs "unchecked" from the checked state.
    checkbox.setChecked(true);
    EXPECT_TRUE(box->getStateSelected());
    click(box);
    EXPECT_EQ(log, (Log{"checked", "unchecked", "unchecked"}));

    log.clear();
    MyGUI::ScrollBar* bar = window->findWidget("TestSlider")->castType<MyGUI::ScrollBar>();
    LoggingSlider slider(bar, log);
    // setPosition moves the bar without logging. Only the bar's own event, fired directly, reaches
    // onPositionChanged.
    slider.setPosition(4);
    EXPECT_EQ(bar->getScrollPosition(), 4u);
    bar->eventScrollChangePosition(bar, 7);
    EXPECT_EQ(log, Log{"position 7"});

    log.clear();
    MyGUI::ComboBox* combo = window->findWidget("TestCombobox")->castType<MyGUI::ComboBox>();
    LoggingCombobox combobox(combo, log);
    for (const char* item : {"Low", "Medium", "High"})
        combobox.addItem(item);
    // selectItem looks items up by text: "High" is index 2, and an unknown text clears the
    // selection to ITEM_NONE.
    combobox.selectItem("High");
    EXPECT_EQ(combo->getIndexSelected(), 2u);
    combobox.selectItem("Ultra");
    EXPECT_EQ(combo->getIndexSelected(), MyGUI::ITEM_NONE);
    // Both combo events are fired directly with an index, and the handler turns the index into the
    // item's text: 1 becomes "Medium" and 0 becomes "Low".
    combo->eventComboAccept.m_event(combo, 1);
    combo->eventComboChangePosition.m_event(combo, 0);
    EXPECT_EQ(log, (Log{"item Medium", "item Low"}));
}

// Answers like the system's cursor and records what the mouse cursor asks.
class FakeSystemCursor : public gui::SystemCursor
{
public:
    bool query(bool& visible) override
    {
        visible = showing;
        return true;
    }
    // Keeps a show counter: show(true) adds one and show(false) takes one away, and the cursor is
    // visible while the count is zero or more. From the start, one show(false) gives -1 and hides
    // it.
    int show(bool visible) override
    {
        count += visible ? 1 : -1;
        showing = count >= 0;
        return count;
    }
    void clip(const Rect* rect) override
    {
        clipped = rect != nullptr;
        if (rect)
            clipRect = *rect;
    }
    bool getWindowRect(Rect& rect) override
    {
        // A fixed window rectangle; its centre, worked out with whole numbers, is (600, 450).
        rect = Rect{100, 50, 1100, 851};
        return true;
    }

    bool showing = true;
    int count = 0;
    bool clipped = false;
    Rect clipRect = {};
};

TEST_F(GuiSystemTest, TheSystemCursorShowsAtTheEdgeInMenusAndIsHeldInPlay)
{
    boost::shared_ptr<gui::MouseCursor> cursor = gui::MouseCursor::getInstance();
    boost::shared_ptr<FakeSystemCursor> system(new FakeSystemCursor());
    cursor->setSystemCursor(system);
    // setArea puts the cursor in the middle of the area, 1920/2 by 1080/2.
    cursor->setArea(1920, 1080);
    EXPECT_EQ(cursor->getX(), 960);
    EXPECT_EQ(cursor->getY(), 540);

    const struct
    {
        bool pointer;
        float x, y;
        bool systemShown;
        bool clipped;
        int clampedX;
    } cases[] = {
        {true, 960, 540, false, false, 960},  {true, 0, 540, true, false, 0},
        {true, -40, 540, true, false, 0},     {true, 1920, 10, true, false, 1920},
        {true, 2500, 10, true, false, 1920},  {true, 1919, 1079, false, false, 1919},
        {false, 960, 540, false, true, 960},  {false, 0, 0, false, true, 0},
    };
    for (const auto& c : cases)
    {
        c.pointer ? cursor->show() : cursor->hide();
        cursor->setPosition(algebra::Vector3d(c.x, c.y, 0));
        EXPECT_EQ(system->showing, c.systemShown) << c.x << "," << c.y;
        EXPECT_EQ(system->clipped, c.clipped) << c.x << "," << c.y;
        EXPECT_EQ(cursor->getX(), c.clampedX) << c.x;
    }
    // The clip is a zero-sized rectangle at the window's centre: (100+1100)/2 is 600 and
    // (50+851)/2 is 450.
    EXPECT_EQ(system->clipRect.left, 600);
    EXPECT_EQ(system->clipRect.right, 600);
    EXPECT_EQ(system->clipRect.top, 450);
    EXPECT_EQ(system->clipRect.bottom, 450);
    // A menu that opens in play lets the pointer go before it moves.
    cursor->show();
    EXPECT_FALSE(system->clipped);

    cursor->setPosition(algebra::Vector3d(10, 10, 999999));
    // z is clamped to plus or minus 1000000: 999999 plus 5 gives 1000000, and setting -2000000
    // gives -1000000.
    cursor->move(algebra::Vector3d(0.9f, 0, 5));
    EXPECT_EQ(cursor->getX(), 10); // motion is truncated, not rounded
    EXPECT_EQ(cursor->getZ(), 1000000);
    cursor->setPosition(algebra::Vector3d(10, 10, -2000000));
    EXPECT_EQ(cursor->getZ(), -1000000);
}

TEST_F(GuiSystemTest, GamepadsMoveTheVisiblePointer)
{
    fakes::FakeJoystick device;
    utils::IntPointerMap<input::Joystick> pads;
    // The joystick is registered under id 241, so GuiSystem polls it on every update.
    pads[241] = boost::shared_ptr<input::Joystick>(new input::Joystick(241, &device));
    guiSystem->setJoysticks(pads);
    boost::shared_ptr<gui::MouseCursor> cursor = gui::MouseCursor::getInstance();
    cursor->setArea(1366, 768);

    device.setHat(0, OIS::Pov::SouthEast);
    EXPECT_TRUE(guiSystem->update(0.016f));
    // A south-east hat moves the pointer 10 pixels on each axis in one 0.016 s update, starting
    // from the centre (683, 384). MyGUI's mouse position follows it.
    EXPECT_EQ(cursor->getX(), 683 + 10);
    EXPECT_EQ(cursor->getY(), 384 + 10);
    EXPECT_EQ(MyGUI::InputManager::getInstance().getMousePosition(), MyGUI::IntPoint(693, 394));

    // While the pointer is hidden, the hat does not move it.
    cursor->hide();
    guiSystem->update(0.016f);
    EXPECT_EQ(cursor->getX(), 693);
    cursor->show();
    device.setHat(0, OIS::Pov::Centered);
    // An axis value this small moves the pointer less than one pixel, and the truncation leaves x
    // where it was.
    device.setAxis(1, 8500); // less than a pixel
    guiSystem->update(0.016f);
    EXPECT_EQ(cursor->getX(), 693);
}

} // namespace

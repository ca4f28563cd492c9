/*
 * Drives the connection options window on its real layout through the shared UI fixture. SetUp
 * loads the options layout as the caller, builds a ConnectionWindowHandler on the connection
 * layout and the fixture's settings, registers it for input and shows the caller. TearDown
 * unregisters the handler before the fixture's own teardown. Tests open the window from the
 * caller, type into the fixed-port box and press save, then check the stored port, the text shown
 * back, the write count from watch and the bytes of the written settings file.
 */
#include <string>

#include <MyGUI_EditBox.h>

#include "game/ui/ConnectionWindowHandler.h"
#include "game/ui/UiFixture.h"

namespace
{

class ConnectionWindowTest : public fixtures::UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        callerLayout = load("Options.layout");
        layout = load("Connection.layout");
        // The handler is registered before any key is tapped so that Escape and the return key
        // reach it; TearDown removes it before resetting it.
        handler.reset(new tolvek::ConnectionWindowHandler(layout, settings));
        input->addInputHandler(handler);
        callerLayout->show();
    }
    void TearDown() override
    {
        input->removeInputHandler(handler);
        handler.reset();
        UiFixture::TearDown();
    }

    // The options layout is passed as the caller, and it is the window the close keys are expected
    // to bring back.
    void open() { layout->showFrom(callerLayout, false); }
    MyGUI::EditBox* edit() const { return layout->findWidget("FixedPortEditbox")->castType<MyGUI::EditBox>(); }
    MyGUI::Button* checkbox() const
    {
        return layout->findWidget("UseFixedPortCheckbox")->castType<MyGUI::Button>();
    }
    // Sets the box text directly rather than typing it, then clicks save, so each case exercises
    // only the save path.
    void savePort(const std::string& text)
    {
        edit()->setOnlyText(text);
        click(layout->findWidget("FixedPortSaveButton"));
    }

    boost::shared_ptr<gui::GuiLayout> callerLayout;
    boost::shared_ptr<gui::GuiLayout> layout;
    boost::shared_ptr<tolvek::ConnectionWindowHandler> handler;
};

TEST_F(ConnectionWindowTest, TypedPortsAreKeptWithinTheUsablePortsAndBadTextKeepsTheStoredOne)
{
    settings->useFixedPort = true;
    open();
    struct Case
    {
        std::string typed;
        int stored;
        std::string shown;
        int writes;
    };
    // The cases run in order on one window, so a rejected text keeps what the case before it
    // stored: "12abc", "1 2" and the eleven digits all leave 55888 with no write. Valid text is
    // clamped into 1024 to 65535: "", "80" and "-5" give 1024, "70000" gives 65535, and the spaces
    // around " 55888 " are dropped. The last case stores 56001.
    for (const Case& c : {Case{"", 1024, "1024", 1}, Case{"80", 1024, "1024", 1}, Case{"70000", 65535, "65535", 1},
                          Case{"-5", 1024, "1024", 1}, Case{"  55888 ", 55888, "55888", 1},
                          Case{"12abc", 55888, "55888", 0}, Case{"1 2", 55888, "55888", 0},
                          Case{"12345678901", 55888, "55888", 0}, Case{"#FF000056001", 56001, "56001", 1}})
    {
        savePort(c.typed);
        EXPECT_EQ(settings->fixedPort, c.stored) << c.typed;
        EXPECT_EQ(edit()->getOnlyText(), c.shown) << c.typed;
        EXPECT_EQ(watch->writes(), c.writes) << c.typed;
    }
    // The golden file expects the last stored port, 56001, with the fixed port on; every other
    // field keeps GoldenSettings' defaults.
    fixtures::GoldenSettings file;
    file.fixedPort = 56001;
    file.useFixedPort = true;
    EXPECT_EQ(settingsFile(), file.bytes());
}

TEST_F(ConnectionWindowTest, TheBoxShowsTheStoredPortOnlyWhileTheFixedPortIsUsed)
{
    // With the fixed port off, the box starts empty and disabled rather than showing the stored
    // port.
    open();
    EXPECT_FALSE(checkbox()->getStateSelected());
    EXPECT_EQ(edit()->getOnlyText(), "");
    EXPECT_FALSE(edit()->getEnabled());

    click(checkbox());
    EXPECT_EQ(edit()->getOnlyText(), "55888");
    EXPECT_TRUE(edit()->getEnabled());
    EXPECT_EQ(watch->writes(), 1);
    // Unticking empties and disables the box again without adding a second write.
    click(checkbox());
    EXPECT_EQ(edit()->getOnlyText(), "");
    EXPECT_FALSE(edit()->getEnabled());
    EXPECT_EQ(watch->writes(), 1);

    // The save button works with the box cleared too.
    click(layout->findWidget("FixedPortSaveButton"));
    // Saving the cleared box stores 1024, the same as the empty-text case in the previous test.
    EXPECT_EQ(settings->fixedPort, 1024);
    EXPECT_EQ(edit()->getOnlyText(), "1024");
    EXPECT_EQ(watch->writes(), 1);
}

TEST_F(ConnectionWindowTest, EscapeOrTheReturnKeyClosesTheWindowOnlyWhileItShows)
{
    // Binding guiReturn to KC_BACK makes Backspace a second close key beside Escape.
    settings->controls->guiReturn = OIS::KC_BACK;
    for (OIS::KeyCode key : {OIS::KC_ESCAPE, OIS::KC_BACK})
    {
        open();
        // A key that is neither close key must leave the window open.
        tapKey(OIS::KC_A);
        EXPECT_TRUE(layout->isVisible());
        tapKey(key);
        EXPECT_FALSE(layout->isVisible()) << key;
        EXPECT_TRUE(callerLayout->isVisible()) << key;
        // A second tap, with the window already hidden, must not hide the caller as well.
        tapKey(key);
        EXPECT_TRUE(callerLayout->isVisible()) << key;
    }
}

} // namespace

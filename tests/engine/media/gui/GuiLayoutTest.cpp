/*
 * Tests GuiLayout on the fixture's live GUI. It covers a loaded layout starting hidden, show
 * sending its signal only once, findWidget searching each root, showing a window from a caller and
 * getting the caller back, button handlers doing the same on a click, Tab moving between edit
 * boxes, and the core skins, font and pointer being loaded and drawn. SetUp loads a menu and a
 * window and logs each one's shown, hidden and enabled signals, so tests can compare both which
 * signals fire and in what order.
 */
#include <string>
#include <vector>

#include "engine/media/gui/BackButtonHandler.h"
#include "engine/media/gui/MouseCursor.h"
#include "engine/media/gui/GuiLayout.h"
#include "engine/media/gui/WindowCallerButtonHandler.h"
#include "engine/media/gui/GuiFixture.h"

namespace
{

using Log = std::vector<std::string>;

class GuiLayoutTest : public fixtures::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        menu = guiSystem->loadLayout("GuiTestMenu.layout");
        window = guiSystem->loadLayout("GuiTest.layout");
        // The signals are connected before any show, so the log sees every change these tests
        // make.
        watch(menu, "menu");
        watch(window, "window");
    }

    void watch(const boost::shared_ptr<gui::GuiLayout>& layout, const std::string& name)
    {
        layout->connectShown([this, name] { log.push_back(name + " shown"); });
        layout->connectHidden([this, name] { log.push_back(name + " hidden"); });
        layout->connectEnabled([this, name] { log.push_back(name + " enabled"); });
    }

    // Reads the root widget's own visibility, which is not the same as the layout's isVisible
    // flag.
    bool rootVisible(const boost::shared_ptr<gui::GuiLayout>& layout, const std::string& root)
    {
        return layout->findWidget(root)->getVisible();
    }

    boost::shared_ptr<gui::GuiLayout> menu;
    boost::shared_ptr<gui::GuiLayout> window;
    Log log;
};

TEST_F(GuiLayoutTest, ALoadedLayoutStartsHiddenAndShowsOnce)
{
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(rootVisible(window, "TestWindow"));
    // GuiTest.layout has two roots, and both start hidden.
    EXPECT_FALSE(rootVisible(window, "SoleWindow"));
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(window->findWidget("EditC")->getName(), "EditC");
    EXPECT_EQ(window->findWidget("SoleEdit")->getName(), "SoleEdit"); // found under the second root

    window->show();
    // The second show finds the layout already visible and sends no second "shown".
    window->show();
    EXPECT_EQ(log, Log{"window shown"});
    EXPECT_TRUE(rootVisible(window, "TestWindow"));
    EXPECT_TRUE(rootVisible(window, "SoleWindow"));

    try
    {
        window->findWidget("Missing");
        FAIL() << "no widget is called Missing";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "MyGUI Widget named Missing not found!");
    }
}

TEST_F(GuiLayoutTest, ClosingAWindowBringsBackItsCallerTheWayItWasLeft)
{
    menu->show();
    log.clear();
    // With false, the caller is hidden before the window shows, so "menu hidden" comes before
    // "window shown".
    window->showFrom(menu, false);
    EXPECT_EQ(log, (Log{"menu hidden", "window shown"}));
    EXPECT_FALSE(menu->isVisible());
    log.clear();
    // With true, hide brings the caller back first, so "menu shown" is logged before "window
    // hidden".
    window->hide(true);
    EXPECT_EQ(log, (Log{"menu shown", "window hidden"}));
    EXPECT_TRUE(rootVisible(menu, "TestMenu"));

    log.clear();
    // With true, the caller stays visible but is disabled, both as a layout and in its root
    // widget, and no hidden signal is sent.
    window->showFrom(menu, true);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_FALSE(menu->findWidget("TestMenu")->getEnabled());
    EXPECT_EQ(log, Log{"window shown"});
    log.clear();
    window->hide(true);
    // Bringing back a caller that was only disabled enables it again and sends "enabled", not
    // "shown".
    EXPECT_EQ(log, (Log{"menu enabled", "window hidden"}));
    EXPECT_TRUE(menu->findWidget("TestMenu")->getEnabled());

    window->showFrom(menu, false);
    log.clear();
    // With false, hide leaves the caller hidden and sends only the window's signal, but the caller
    // link is kept.
    window->hide(false);
    EXPECT_EQ(log, Log{"window hidden"});
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(window->getCaller(), menu);
}

TEST_F(GuiLayoutTest, CallerAndBackButtonsOpenAndCloseWindowsOnClick)
{
    // The last argument has the same meaning as in showFrom: false hides the menu, true only
    // disables it.
    gui::WindowCallerButtonHandler open(menu->findWidget("OpenButton"), menu, window, false);
    gui::WindowCallerButtonHandler openOver(menu->findWidget("OpenOverButton"), menu, window, true);
    gui::BackButtonHandler back(window->findWidget("BackButton"), window);
    menu->show();

    click(menu->findWidget("OpenButton"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(menu->isVisible());
    click(window->findWidget("BackButton"));
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(menu->isVisible());

    click(menu->findWidget("OpenOverButton"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(menu->isEnabled());
    click(window->findWidget("BackButton"));
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_TRUE(menu->isVisible());

    // Without a caller a back button only hides its window.
    window->setCaller(boost::shared_ptr<gui::GuiLayout>());
    // The window is shown directly and the menu hidden, so a back button that brought a caller
    // back would make the menu visible.
    window->show();
    menu->hide(false);
    click(window->findWidget("BackButton"));
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(GuiLayoutTest, TabMovesBetweenTheEditBoxesOfAWindow)
{
    window->show();
    MyGUI::InputManager& input = MyGUI::InputManager::getInstance();
    const int TAB = 15;
    const int SHIFT = 42;
    const struct
    {
        const char* from;
        bool shift;
        const char* to;
    } cases[] = {{"EditC", false, "EditA"}, {"EditA", true, "EditC"}, {"EditB", false, "EditC"},
                 {"EditA", false, "EditB"}, {"EditB", true, "EditA"}, {"SoleEdit", false, "SoleEdit"}};
    for (const auto& c : cases)
    {
        input.setKeyFocusWidget(window->findWidget(c.from));
        // Shift is pressed before the Tab key and released after it, so it is held for the whole
        // Tab press.
        if (c.shift)
            guiSystem->buttonPressed(SHIFT, 0, 0);
        guiSystem->buttonPressed(TAB, 0, '\t');
        guiSystem->buttonReleased(TAB, 0);
        if (c.shift)
            guiSystem->buttonReleased(SHIFT, 0);
        // ASSERT stops the test if no widget has the focus, before getName is called on a null
        // pointer.
        ASSERT_NE(input.getKeyFocusWidget(), nullptr);
        EXPECT_EQ(input.getKeyFocusWidget()->getName(), c.to) << c.from << (c.shift ? " shift" : "");
    }
}

} // namespace

namespace
{

TEST_F(GuiLayoutTest, TheCoreFilesGiveSkinsFontAndPointerAndAShownWindowIsDrawn)
{
    // Each skin that the engine's widgets use must exist once the GUI has started on the "GUI"
    // group.
    for (const char* skin : {"WindowPanel", "Button", "CheckBox", "EditBox", "TextBox", "ImageBox", "ComboBox", "ListBox",
                             "MultiListBox", "ScrollBar", "ScrollBarVertical"})
        EXPECT_TRUE(MyGUI::SkinManager::getInstance().isExist(skin)) << skin;
    EXPECT_EQ(MyGUI::FontManager::getInstance().getDefaultFont(), "DejaVuSans");
    MyGUI::IFont* font = MyGUI::FontManager::getInstance().getByName("DejaVuSans");
    ASSERT_NE(font, nullptr);
    EXPECT_GT(font->getDefaultHeight(), 0);
    EXPECT_EQ(MyGUI::PointerManager::getInstance().getDefaultPointer(), "arrow");
    EXPECT_NE(MyGUI::ResourceManager::getInstance().getByName("arrow"), nullptr);

    // Only the menu's corner of the screen is lit before the window opens.
    const MyGUI::IntCoord area = window->findWidget("TestWindow")->getAbsoluteCoord();
    // Renders one frame, saves it as a PNG and loads it back. It then samples every fourth pixel
    // inside the window's area, 4 pixels in from each edge, and counts the samples whose red value
    // is above 0.05.
    auto litInWindow = [&](const std::string& file) {
        graphics->renderOneFrame();
        harness::writeWindowToPng(graphics->getRenderWindow(), file);
        Ogre::Image image = harness::loadPng(file);
        size_t lit = 0;
        for (int y = area.top + 4; y < area.bottom() - 4; y += 4)
        {
            for (int x = area.left + 4; x < area.right() - 4; x += 4)
                lit += image.getColourAt(x, y, 0).r > 0.05f;
        }
        return lit;
    };
    // The pointer is hidden, so only the window can light pixels in the area being sampled.
    gui::MouseCursor::getInstance()->hide();
    EXPECT_EQ(litInWindow(setup.file("hidden.png")), 0u);
    window->show();
    // A shown window must light more than 1000 of the samples.
    EXPECT_GT(litInWindow(setup.file("shown.png")), 1000u);
}

} // namespace

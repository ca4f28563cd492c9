// A widget's handler answers it only while the handler lives: a window built
// again puts its new handlers where the old ones stood, and each of them must
// hear each event once; a handler whose widget went first must let go of it
// without touching it.

#include <optional>
#include <string>
#include <vector>

#include "engine/media/gui/GuiFixture.h"
#include "engine/media/gui/LoggingHandlers.h"

namespace
{

using gui_test::Log;
using gui_test::LoggingButton;
using gui_test::LoggingCombobox;
using gui_test::LoggingSlider;

class WidgetHandlerLifetimeTest : public fixtures::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        window = guiSystem->loadLayout("GuiTest.layout");
        window->show();
        ok = window->findWidget("OkButton");
        bar = window->findWidget("TestSlider")->castType<MyGUI::ScrollBar>();
        box = window->findWidget("TestCombobox")->castType<MyGUI::ComboBox>();
        for (const char* item : {"Low", "High"})
            box->addItem(item);
    }

    boost::shared_ptr<gui::GuiLayout> window;
    MyGUI::Widget* ok = nullptr;
    MyGUI::ScrollBar* bar = nullptr;
    MyGUI::ComboBox* box = nullptr;
    Log log;
};

// The optional holders build each new handler in the old one's place, as the
// allocator often does when a window is built again.
TEST_F(WidgetHandlerLifetimeTest, AHandlerMadeAgainOnItsWidgetHearsEachEventOnce)
{
    std::optional<LoggingButton> button;
    std::optional<LoggingSlider> slider;
    std::optional<LoggingCombobox> combobox;
    for (int build = 0; build < 2; ++build)
    {
        button.reset();
        slider.reset();
        combobox.reset();
        button.emplace(ok, log);
        slider.emplace(bar, log);
        combobox.emplace(box, log);
    }
    click(ok);
    bar->eventScrollChangePosition(bar, 7);
    box->eventComboAccept.m_event(box, 1);
    box->eventComboChangePosition.m_event(box, 0);
    EXPECT_EQ(log, (Log{"click", "position 7", "item High", "item Low"}));

    button.reset();
    slider.reset();
    combobox.reset();
    log.clear();
    click(ok);
    bar->eventScrollChangePosition(bar, 3);
    box->eventComboAccept.m_event(box, 1);
    box->eventComboChangePosition.m_event(box, 0);
    EXPECT_EQ(log, Log{});
}

TEST_F(WidgetHandlerLifetimeTest, AHandlerWhoseWidgetWentFirstLetsGoWithoutTouchingIt)
{
    std::optional<LoggingButton> button(std::in_place, ok, log);
    std::optional<LoggingSlider> slider(std::in_place, bar, log);
    std::optional<LoggingCombobox> combobox(std::in_place, box, log);
    window->unload();
    button.reset();
    slider.reset();
    combobox.reset();
    EXPECT_EQ(log, Log{});
}

} // namespace

/*
 * Tests the in-game message log. The first tests cover how a text is cut into lines of 80
 * characters and how a sink set with setMessageSink takes texts in place of the log. The rest run
 * on an engine started on the game data and check which lines the log's text box shows, for how
 * long, and in which colours on the rendered window. The fixture starts the renderer and core in
 * SetUp and tears them down in the reverse order in TearDown. A text given to showMessage or
 * addMessage reaches the text box only when handle runs.
 */
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <MyGUI.h>

#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/media/gui/GuiSystem.h"
#include "engine/world/core/Core.h"
#include "game/session/MessageSystem.h"
#include "harness/RenderHarness.h"

using tolvek::Message;
using tolvek::MessageSystem;

namespace
{

// One cut case: a text length and the line lengths expected for it.
struct Cut
{
    std::size_t length;
    std::vector<std::size_t> lines;
};

class MessageCutTest : public ::testing::TestWithParam<Cut>
{
};

// The remainder is always a line of its own, even an empty one.
TEST_P(MessageCutTest, CutsIntoLinesOfEightyCharacters)
{
    std::string text;
    // Letters cycle from a to z, so joining the lines back also checks that no character was lost
    // or moved.
    for (std::size_t i = 0; i < GetParam().length; ++i)
        text += char('a' + i % 26);
    const Message message(text);
    std::vector<std::size_t> lengths;
    std::string joined;
    for (const std::string& line : message.lines)
    {
        lengths.push_back(line.size());
        joined += line;
    }
    EXPECT_EQ(lengths, GetParam().lines);
    EXPECT_EQ(joined, text);
    EXPECT_EQ(message.remainingLifetime, 20.0f);
}

// 80 characters make a full line and an empty one; 200 make 80, 80 and 40; an empty text still
// makes one empty line.
INSTANTIATE_TEST_SUITE_P(MessageLog, MessageCutTest,
                         ::testing::Values(Cut{0, {0}}, Cut{80, {80, 0}}, Cut{81, {80, 1}}, Cut{200, {80, 80, 40}}));

TEST(MessageSinkTest, ASinkTakesTheTextsInsteadOfTheLog)
{
    std::vector<std::string> shown;
    tolvek::setMessageSink([&shown](const std::string& text) { shown.push_back(text); });
    // No GUI exists here: the log would throw if it were asked.
    tolvek::showMessage("Player #FF0000ana#FFFFFF connected!");
    tolvek::showMessage("");
    // An empty sink hands the texts back to the log, which then throws for want of a GUI.
    tolvek::setMessageSink(tolvek::MessageSink());
    EXPECT_EQ(shown, (std::vector<std::string>{"Player #FF0000ana#FFFFFF connected!", ""}));
    EXPECT_THROW(tolvek::showMessage("nobody sees this"), std::runtime_error);
}

// The process-wide engine started on the game data, as the program starts it.
class MessageLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The renderer is prepared before the core starts, and the log and its text box are looked
        // up only after the core has initialised.
        harness::prepareRenderer();
        core->initialise("Ombrix", setup.folder(), harness::gameDataFolder());
        log = MessageSystem::getInstance();
        textBox = MyGUI::Gui::getInstance().findWidget<MyGUI::TextBox>(MessageSystem::TEXT_BOX);
    }

    void TearDown() override
    {
        // The fixture drops its own reference to the log before the instance is released, and the
        // core goes down last.
        log.reset();
        MessageSystem::releaseInstance();
        core->shutdown();
    }

    std::string shown() const { return textBox->getCaption(); }

    void tick(int times, float seconds)
    {
        for (int i = 0; i < times; ++i)
            log->handle(seconds);
    }

    harness::SetupFolder setup;
    boost::shared_ptr<core::Core> core = core::Core::getInstance();
    boost::shared_ptr<MessageSystem> log;
    MyGUI::TextBox* textBox = nullptr;
};

TEST_F(MessageLogTest, IsOneShownLayoutThatTakesNoInput)
{
    EXPECT_EQ(MessageSystem::getInstance(), log);
    EXPECT_TRUE(textBox->getVisible());
    EXPECT_FALSE(textBox->getNeedMouseFocus());
    EXPECT_FALSE(textBox->getNeedKeyFocus());
    EXPECT_EQ(textBox->getLayer()->getName(), "Overlay");

    tolvek::showMessage("first");
    // Nothing is shown until handle runs; after that, each line ends in a newline.
    EXPECT_EQ(shown(), "");
    tick(1, 0.05f);
    EXPECT_EQ(shown(), "first\n");
}

TEST_F(MessageLogTest, ShowsTheNewestFourLinesInTheOrderTheyCame)
{
    for (const char* text : {"one", "two", "three", "four", "five", "six"})
        log->addMessage(text);
    tick(1, 0.05f);
    // Six one-line texts leave the newest four, oldest first.
    EXPECT_EQ(shown(), "three\nfour\nfive\nsix\n");

    // A long text shows only its last lines when newer ones follow.
    const std::string a(80, 'a'), b(80, 'b'), c(40, 'c');
    log->addMessage(a + b + c);
    log->addMessage("x");
    log->addMessage("y");
    tick(1, 0.05f);
    // The 200-character text makes lines of a, b and c; with x and y after it, only its b and c
    // lines are among the newest four.
    EXPECT_EQ(shown(), b + "\n" + c + "\nx\ny\n");

    // A text of exactly 80 characters ends with an empty line.
    log->addMessage(a);
    tick(1, 0.05f);
    // The 80-character text adds its own line and an empty one, which pushes the b and c lines
    // out.
    EXPECT_EQ(shown(), "x\ny\n" + a + "\n\n");
}

TEST_F(MessageLogTest, ATextStaysTwentySeconds)
{
    log->addMessage("old");
    // 79 ticks of 0.25 s reach 19.75 s, still under the 20 s lifetime; the 80th tick reaches 20 s
    // and removes the text.
    tick(79, 0.25f);
    EXPECT_EQ(shown(), "old\n"); // 19.75 s
    tick(1, 0.25f);
    EXPECT_EQ(shown(), ""); // 20 s

    // 19.9 s in the log's own ticks of a twentieth of a second.
    log->addMessage("new");
    tick(398, 0.05f);
    EXPECT_EQ(shown(), "new\n");
}

TEST_F(MessageLogTest, DrawsColouredLines)
{
    log->addMessage("#FF3030Red: you got kicked!");
    log->addMessage("#30FF30Green: Player ana connected!");
    log->addMessage("#3060FFBlue: You may transform into physical form");
    tick(1, 0.05f);
    // The colour codes stay in the caption and take effect only when the text is drawn.
    EXPECT_EQ(shown(), "#FF3030Red: you got kicked!\n#30FF30Green: Player ana connected!\n"
                       "#3060FFBlue: You may transform into physical form\n");

    graphics::GraphicsSystem& graphics = *core->getGraphicsSystem();
    graphics.renderOneFrame();
    const std::string picture = (boost::filesystem::current_path() / "message-log.png").string();
    harness::writeWindowToPng(graphics.getRenderWindow(), picture);
    const Ogre::Image image = harness::loadPng(picture);

    // Each line's pixels in its own colour, one line below the other.
    const MyGUI::IntCoord box = textBox->getAbsoluteCoord();
    const int lineHeight = textBox->getFontHeight();
    // Counts the pixels in one line's band, fontHeight rows down from the box top and 500 columns
    // across, whose given channel is above 0.6 while the other two are below 0.45.
    auto count = [&](int line, int channel) {
        int found = 0;
        for (int y = box.top + line * lineHeight; y < box.top + (line + 1) * lineHeight; ++y)
        {
            for (int x = box.left; x < box.left + 500; ++x)
            {
                const Ogre::ColourValue colour = image.getColourAt(x, y, 0);
                const float values[3] = {colour.r, colour.g, colour.b};
                const bool dominant = values[channel] > 0.6f && values[(channel + 1) % 3] < 0.45f &&
                                      values[(channel + 2) % 3] < 0.45f;
                found += dominant;
            }
        }
        return found;
    };
    for (int line = 0; line < 3; ++line)
    {
        EXPECT_GT(count(line, line), 100) << "line " << line;
        EXPECT_EQ(count(line, (line + 1) % 3), 0) << "line " << line;
    }
}

} // namespace

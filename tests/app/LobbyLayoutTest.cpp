// The lobby and the chat as the layout files place them on the screens the
// game runs on. The windows keep their place from the screen's top left
// corner whatever its size, so on each screen both must lie whole on it and
// apart, with every widget of the lobby inside the lobby.

#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/LayoutRectangles.h"
#include "app/ProgramRun.h"

using program_test::Rectangle;

namespace
{

Rectangle at(const std::string& layout, const std::string& widget)
{
    return program_test::widgetRectangle(std::string(OMBRIX_GAME_DATA) + "/GUI/" + layout, widget);
}

std::vector<std::string> widgetNames(const std::string& layout)
{
    const std::string text = program_test::readFile(std::string(OMBRIX_GAME_DATA) + "/GUI/" + layout);
    const std::regex name(R"(<Widget\b[^>]*\bname="([^"]*)\")");
    std::vector<std::string> names;
    for (std::sregex_iterator found(text.begin(), text.end(), name), end; found != end; ++found)
        names.push_back(found->str(1));
    return names;
}

bool inside(const Rectangle& inner, const Rectangle& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top &&
           inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

bool apart(const Rectangle& one, const Rectangle& other)
{
    return one.left + one.width <= other.left || other.left + other.width <= one.left ||
           one.top + one.height <= other.top || other.top + other.height <= one.top;
}

// A root without an "align" keeps its place from the top left corner.
bool keepsTopLeft(const std::string& layout)
{
    const std::string text = program_test::readFile(std::string(OMBRIX_GAME_DATA) + "/GUI/" + layout);
    const std::size_t root = text.find("<Widget");
    return text.find("align=", root) > text.find('>', root);
}

} // namespace

TEST(LobbyLayoutTest, TheLobbyAndTheChatLieApartOnEveryScreen)
{
    const Rectangle lobby = at("Lobby.layout", "LobbyWindow");
    const Rectangle chat = at("Chat.layout", "ChatPanel");
    ASSERT_TRUE(keepsTopLeft("Lobby.layout"));
    ASSERT_TRUE(keepsTopLeft("Chat.layout"));
    for (const Rectangle& screen : {Rectangle{0, 0, 1366, 768}, Rectangle{0, 0, 1024, 768}})
    {
        EXPECT_TRUE(inside(lobby, screen)) << screen.width;
        EXPECT_TRUE(inside(chat, screen)) << screen.width;
    }
    EXPECT_TRUE(apart(lobby, chat));
    for (const std::string& name : widgetNames("Lobby.layout"))
        EXPECT_TRUE(inside(at("Lobby.layout", name), lobby)) << name;
    for (const std::string& name : widgetNames("Chat.layout"))
        EXPECT_TRUE(inside(at("Chat.layout", name), chat)) << name;
}

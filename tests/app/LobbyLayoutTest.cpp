// The lobby as a player sees it on the screen sizes the game is played at
// most: the chat panel shown with it covers none of its widgets nor those of
// the character selection, nothing leaves the screen, the character selection
// hides the whole lobby, and the stage picture and the allowed stages, shown
// together for the one stage chosen, lie apart.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/LayoutRectangles.h"

namespace lobby_layout_test
{

using program_test::Rectangle;

struct Screen
{
    int width, height;
};

const Screen SCREENS[] = {{1366, 768}, {1024, 768}};

std::string layoutFile(const std::string& layout)
{
    return std::string(OMBRIX_GAME_DATA) + "/GUI/" + layout;
}

Rectangle on(const Screen& screen, const std::string& layout, const std::string& widget)
{
    return program_test::widgetRectangle(layoutFile(layout), widget, screen.width, screen.height);
}

bool inside(const Rectangle& inner, const Rectangle& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top &&
           inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

std::string text(const Rectangle& place)
{
    return std::to_string(place.left) + " " + std::to_string(place.top) + " " + std::to_string(place.width) + " " +
           std::to_string(place.height);
}

TEST(LobbyLayoutTest, NothingLiesUnderTheChatOrOffTheScreen)
{
    const std::vector<std::string> widgets = program_test::childNames(layoutFile("Lobby.layout"), "LobbyWindow");
    ASSERT_GT(widgets.size(), 40u);
    for (const Screen& screen : SCREENS)
    {
        SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height));
        const Rectangle whole{0, 0, screen.width, screen.height};
        const Rectangle window = on(screen, "Lobby.layout", "LobbyWindow");
        const Rectangle chat = on(screen, "Chat.layout", "ChatPanel");
        EXPECT_TRUE(inside(window, whole)) << text(window);
        EXPECT_TRUE(inside(chat, whole)) << text(chat);
        const Rectangle choice = on(screen, "_CharacterSelection.layout", "CharacterSelectionWindow");
        for (const std::string& name :
             program_test::childNames(layoutFile("_CharacterSelection.layout"), "CharacterSelectionWindow"))
            EXPECT_FALSE(program_test::overlap(on(screen, "_CharacterSelection.layout", name), chat)) << name;
        for (const std::string& name : widgets)
        {
            const Rectangle place = on(screen, "Lobby.layout", name);
            EXPECT_TRUE(inside(place, window)) << name << " at " << text(place);
            EXPECT_FALSE(program_test::overlap(place, chat)) << name << " at " << text(place) << ", chat at "
                                                             << text(chat);
            // The character selection, opened over the lobby, hides all of it.
            EXPECT_TRUE(inside(place, choice)) << name << " beside the character selection";
            for (const char* shown : {"AllowedStagesTextbox", "StageSelectedImagebox"})
            {
                if (name == shown)
                    continue;
                EXPECT_FALSE(program_test::overlap(place, on(screen, "Lobby.layout", shown))) << name << " under "
                                                                                               << shown;
            }
        }
    }
}

} // namespace lobby_layout_test

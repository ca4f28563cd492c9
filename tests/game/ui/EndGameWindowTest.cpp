// The end-game screen on its real layout: the result counted down from ten,
// the loading screen and the unload, the lobby again, and the awards of the
// winning side's copies, once per stage.

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <MyGUI.h>

#include "engine/media/gui/GuiFixture.h"
#include "engine/media/gui/MouseCursor.h"
#include "engine/network/game_network/UdpPunchThroughClient.h"
#include "engine/world/physics/PhysicsSystem.h"
#include "game/accounts/HeldSteam.h"
#include "game/protocol/GameSettings.h"
#include "game/rules/Stage.h"
#include "game/session/SessionHarness.h"
#include "game/ui/EndGameWindowHandler.h"
#include "game/ui/GameWindowDoubles.h"

namespace
{

using tolvek::EndGameWindowHandler;
using namespace tolvek;

// Row value for a copy that never joins: playAs skips both the join and the row for it.
const int OUTSIDE_SESSION = -1;

// Loads the end-game layout together with every layout the handler is given, and counts the
// handler's unload requests in unloads. Steam is made ready and the game mode is set to
// NORMAL_MODE before the handler is built.
class EndGameWindowTest : public fixtures::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        for (const char* name : {"EndGame.layout", "Lobby.layout", "Chat.layout", "Loading.layout", "Pause.layout",
                                 "OptionsIngame.layout"})
            layouts[name] = guiSystem->loadLayout(name);
        client = boost::make_shared<tolvek_network::TolvekClient>(
            boost::make_shared<game_network::UdpPunchThroughClient>());
        rows.reset(new game_window_doubles::FiveRows());
        rows->players->livesLeft = -1;
        GameSettings::getInstance()->gameMode = NORMAL_MODE;
        steam.ready();
        EndGameWindowHandler::Parts parts;
        parts.endGameLayout = layout("EndGame.layout");
        parts.lobbyLayout = layout("Lobby.layout");
        parts.chatLayout = layout("Chat.layout");
        parts.loadingLayout = layout("Loading.layout");
        parts.gameMenus = {layout("Pause.layout"), layout("OptionsIngame.layout")};
        // The unload callback only counts, so tests can check how many times it fired.
        parts.requestStageUnload = [this] { ++unloads; };
        parts.client = client;
        parts.steam = steam.system;
        screen = boost::make_shared<EndGameWindowHandler>(parts);
    }

    void TearDown() override
    {
        // The pointer is shown again because tests hide it on the MouseCursor singleton, and a
        // hidden pointer would otherwise carry into the next test.
        gui::MouseCursor::getInstance()->show();
        screen.reset();
        rows.reset();
        layouts.clear();
        GuiFixture::TearDown();
    }

    boost::shared_ptr<gui::GuiLayout> layout(const std::string& name) { return layouts.at(name); }

    // This copy's player in that row, playing that character, on "Factory" in game.
    void playAs(int row, CharacterType character)
    {
        if (row != OUTSIDE_SESSION)
        {
            session_harness::join(*client, row, 40000);
            rows->set(row, "Bo", character);
        }
        // Every case loads the stage, so even a copy outside the session plays on "Factory".
        loadStage();
    }
    void loadStage()
    {
        auto data = boost::make_shared<StageData>();
        data->name = "Factory";
        // The stage's name "Factory" is the achievement name the award tests look for.
        screen->onStageLoaded(boost::make_shared<Stage>(data, nullptr, physics::PhysicsSystem::getInstance()));
        // Chat is shown as in a running game, so the countdown test can see it hidden at the end.
        layout("Chat.layout")->show();
    }
    // Casts a plain int to GameResult so that tests can pass values outside the named results,
    // such as 3.
    void end(int result) { screen->onGameEnded(EndGame(static_cast<GameResult>(result))); }
    std::string caption()
    {
        return layout("EndGame.layout")->findWidget("MessageTextbox")->castType<MyGUI::TextBox>()->getCaption();
    }
    // The captions shown, a half second at a time, until the screen goes.
    std::vector<std::string> countDown()
    {
        std::vector<std::string> shown;
        // Each frame advances half a second, and 100 frames cap the loop at 50 seconds if the
        // screen never hides. A caption is kept only while the screen still shows and only when it
        // differs from the last one kept, so ten seconds yield ten entries, from 10 down to 1.
        for (int frame = 0; frame < 100 && layout("EndGame.layout")->isVisible(); ++frame)
        {
            screen->update(0.5f);
            if (layout("EndGame.layout")->isVisible() && (shown.empty() || shown.back() != caption()))
                shown.push_back(caption());
        }
        return shown;
    }

    std::map<std::string, boost::shared_ptr<gui::GuiLayout>> layouts;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    std::unique_ptr<game_window_doubles::FiveRows> rows;
    held_steam::HeldSteam steam;
    boost::shared_ptr<EndGameWindowHandler> screen;
    int unloads = 0;
};

TEST_F(EndGameWindowTest, CountsDownFromTenToOneThenShowsTheLoadingScreenAndUnloads)
{
    playAs(1, SURVIVOR_1);
    end(GAME_CANCELED);
    EXPECT_TRUE(layout("EndGame.layout")->isVisible());
    std::vector<std::string> expected;
    for (int second = 10; second >= 1; --second)
        expected.push_back("Game Canceled..." + std::to_string(second));
    EXPECT_EQ(expected, countDown());
    EXPECT_FALSE(layout("EndGame.layout")->isVisible());
    EXPECT_FALSE(layout("Chat.layout")->isVisible());
    EXPECT_TRUE(layout("Loading.layout")->isVisible());
    EXPECT_EQ("loading.jpg",
              layout("Loading.layout")->findWidget("LoadingImagebox")->castType<MyGUI::ImageBox>()->_getTextureName());
    // The lobby is the loading screen's caller, so hiding the loading screen later brings the
    // lobby back.
    EXPECT_EQ(layout("Lobby.layout"), layout("Loading.layout")->getCaller());
    // One more frame after the countdown gives one unload request, and the countdown is now below
    // zero.
    screen->update(0.5f);
    EXPECT_EQ(1, unloads);
    EXPECT_LT(screen->getCountdown(), 0.0f);
}

TEST_F(EndGameWindowTest, TheUnloadBringsTheLobbyBackWithThePointer)
{
    playAs(1, SURVIVOR_1);
    // The pointer is hidden first so the test can check that the unload shows it again.
    gui::MouseCursor::getInstance()->hide();
    end(SURVIVORS_ESCAPED);
    countDown();
    screen->onStageUnloaded();
    EXPECT_TRUE(layout("Lobby.layout")->isVisible());
    EXPECT_FALSE(layout("Loading.layout")->isVisible());
    EXPECT_FALSE(layout("EndGame.layout")->isVisible());
    // After the unload the loading screen has no caller left.
    EXPECT_FALSE(layout("Loading.layout")->getCaller());
    EXPECT_TRUE(gui::MouseCursor::getInstance()->isVisible());
}

// One copy's view of a finished game: its row (or OUTSIDE_SESSION), its character and the result;
// the text expected before the countdown digits; and the games_won stat expected. The stage
// achievement is expected exactly when gamesWon is 1.
struct AwardCase
{
    const char* name;
    int row;
    CharacterType character;
    GameResult result;
    const char* text;
    int gamesWon;
};

// Prints only the case name, so gtest output names the case instead of dumping its fields.
void PrintTo(const AwardCase& c, std::ostream* out)
{
    *out << c.name;
}

class EndGameAwardsTest : public EndGameWindowTest, public ::testing::WithParamInterface<AwardCase>
{
};

TEST_P(EndGameAwardsTest, OnlyTheWinningSidesCopyIsAwarded)
{
    const AwardCase& c = GetParam();
    playAs(c.row, c.character);
    end(c.result);
    // One half-second update draws the first caption: the result text followed by 10.
    screen->update(0.5f);
    EXPECT_EQ(std::string(c.text) + "10", caption());
    EXPECT_EQ(c.gamesWon, steam.stat("games_won"));
    EXPECT_EQ(c.gamesWon == 1, steam.achieved("Factory"));
}

// In these cases the monster's win awards only SPECTRUM's copy and the survivors' escape awards
// only SURVIVOR_2's copy. STATUE's copy, a copy with no character, a copy outside the session and
// a canceled game get nothing.
const AwardCase AWARD_CASES[] = {
    {"TheMonsterWinsOnItsCopy", 0, SPECTRUM, MONSTER_WON, "The monster killed everyone...", 1},
    {"TheMonsterWinsNotOnASurvivorsCopy", 2, SURVIVOR_2, MONSTER_WON, "The monster killed everyone...", 0},
    {"TheSurvivorsEscapeOnASurvivorsCopy", 2, SURVIVOR_2, SURVIVORS_ESCAPED, "The survivors escaped...", 1},
    {"TheSurvivorsEscapeNotOnTheMonstersCopy", 3, STATUE, SURVIVORS_ESCAPED, "The survivors escaped...", 0},
    {"ACopyWithoutCharacter", 3, NO_CHARACTER, SURVIVORS_ESCAPED, "The survivors escaped...", 0},
    {"ACopyOutsideTheSession", OUTSIDE_SESSION, NO_CHARACTER, SURVIVORS_ESCAPED, "The survivors escaped...", 0},
    {"ACanceledGame", 0, BLIND, GAME_CANCELED, "Game Canceled...", 0},
};

INSTANTIATE_TEST_SUITE_P(Copies, EndGameAwardsTest, ::testing::ValuesIn(AWARD_CASES),
                         [](const ::testing::TestParamInfo<AwardCase>& info) { return info.param.name; });

TEST_F(EndGameWindowTest, ASecondEndRestartsTheCountdownWithItsTextWithoutAwardingAgain)
{
    playAs(2, SURVIVOR_2);
    end(MONSTER_WON);
    // Four seconds in, a second result restarts the countdown at SHOW_SECONDS and replaces the
    // text. MONSTER_WON awards nothing to this survivor copy, and the repeated SURVIVORS_ESCAPED
    // adds no second award, so games_won ends at 1.
    screen->update(4.0f);
    end(SURVIVORS_ESCAPED);
    end(SURVIVORS_ESCAPED);
    EXPECT_FLOAT_EQ(EndGameWindowHandler::SHOW_SECONDS, screen->getCountdown());
    screen->update(0.5f);
    EXPECT_EQ("The survivors escaped...10", caption());
    EXPECT_EQ(1, steam.stat("games_won"));
}

TEST_F(EndGameWindowTest, AnUnknownResultKeepsTheTextAndAwardsNothing)
{
    playAs(2, SURVIVOR_2);
    // Result 3 leaves the caption as the bare count "10" and awards nothing. After GAME_CANCELED,
    // a following 3 keeps the canceled text.
    end(3);
    screen->update(0.5f);
    EXPECT_EQ("10", caption());
    end(GAME_CANCELED);
    end(3);
    screen->update(0.5f);
    EXPECT_EQ("Game Canceled...10", caption());
    EXPECT_EQ(0, steam.stat("games_won"));
}

TEST_F(EndGameWindowTest, EveryStageIsWonOnceEvenOnTheSameStageAgain)
{
    // An end after the unload, with no stage loaded again, is not counted. Reloading the same
    // stage lets games_won reach 2 while stages_won stays at 1.
    playAs(2, SURVIVOR_2);
    end(SURVIVORS_ESCAPED);
    countDown();
    screen->onStageUnloaded();
    end(SURVIVORS_ESCAPED);
    EXPECT_EQ(1, steam.stat("games_won"));
    loadStage();
    end(SURVIVORS_ESCAPED);
    EXPECT_EQ(2, steam.stat("games_won"));
    EXPECT_EQ(1, steam.stat("stages_won"));
}

TEST_F(EndGameWindowTest, WindowsOverTheGameCloseWithoutBringingTheirCallersBack)
{
    playAs(1, SURVIVOR_1);
    // Options is opened over Pause. The end closes both windows, and Pause does not come back as
    // Options' caller.
    layout("Pause.layout")->show();
    layout("OptionsIngame.layout")->showFrom(layout("Pause.layout"), false);
    end(GAME_CANCELED);
    EXPECT_FALSE(layout("OptionsIngame.layout")->isVisible());
    EXPECT_FALSE(layout("Pause.layout")->isVisible());
    // Escape still opens the pause window while the result shows.
    layout("Pause.layout")->show();
    // The countdown closes the reopened pause window too, and the unload brings back only the
    // lobby.
    countDown();
    EXPECT_FALSE(layout("Pause.layout")->isVisible());
    screen->onStageUnloaded();
    EXPECT_TRUE(layout("Lobby.layout")->isVisible());
    EXPECT_FALSE(layout("Pause.layout")->isVisible());
}

} // namespace

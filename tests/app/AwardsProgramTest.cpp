// The awards of a game in the real program: the peer program hosts and
// scripts the game, the program joins it through its windows as the local
// Steam stand-in's user, and the stand-in's file shows what was counted.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <X11/keysym.h>

#include "app/GameCopy.h"
#include "app/LayoutRectangles.h"
#include "app/ProgramRun.h"
#include "engine/core/steam/LocalSteamApi.h"
#include "game/session/PeerProcess.h"

namespace fs = boost::filesystem;
using program_test::ProgramRun;
using program_test::readFile;
using program_test::Rectangle;
using program_test::waitFor;
using session_processes::PeerProcess;

namespace awards_program_test
{


// Generous: the double's password check and the copies' answers share two
// loaded cores with the rest of the suite.
const double ANSWER_SECONDS = 90;
// A stage's load under the sanitizers on a loaded machine.
const double LOAD_SECONDS = 150;
const int HEADER_HEIGHT = 22;
const int LINE_HEIGHT = 22;
const int PING_COLUMN_WIDTH = 80;
const std::uint32_t STEAM_USER = 7;

const std::string PLAYER_NAME = "award_player";
const std::string PASSWORD = "correct horse";
const std::string SESSION_PASSWORD = "moon";
const std::string STAGE = "Bodom_Hotel";

const int SPECTRUM = 4;
const int SURVIVOR_1 = 1;
const int MONSTER_WON = 1;
const int SURVIVORS_ESCAPED = 2;

Rectangle at(const std::string& layout, const std::string& widget)
{
    return program_test::gameWidget(layout, widget);
}

Rectangle listCell(int line, int left, int width)
{
    const Rectangle list = at("Join.layout", "GameSessionsMultiList");
    return Rectangle{list.left + left, list.top + HEADER_HEIGHT + 2 + line * LINE_HEIGHT + 3, width, LINE_HEIGHT - 6};
}

// Every pixel of the area has the same colour.
bool flat(const std::vector<unsigned char>& pixels)
{
    for (std::size_t i = 3; i < pixels.size(); ++i)
        if (pixels[i] != pixels[i % 3])
            return false;
    return pixels.size() >= 3;
}

Rectangle pingCell(int line)
{
    const Rectangle list = at("Join.layout", "GameSessionsMultiList");
    return listCell(line, list.width - PING_COLUMN_WIDTH + 4, PING_COLUMN_WIDTH - 24);
}

class AwardsProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        masterPort =
            program_test::startMasterOnAccounts(master, folder, program_test::playerAccounts({PLAYER_NAME}, PASSWORD));
        ASSERT_NE(-1, masterPort) << masterOutput();
    }

    void TearDown() override
    {
        if (host)
            host->quit();
        host.reset();
        player.reset();
        master.reset();
        fs::remove_all(folder);
    }

    std::string masterOutput() const { return readFile(folder / "master.txt"); }
    bool waitForMaster(const std::string& text) const
    {
        return waitFor(ANSWER_SECONDS, [&] { return masterOutput().find(text) != std::string::npos; });
    }

    std::map<std::string, std::string> stats() const
    {
        return steam::LocalSteamApi::readStoredStats((folder / "steam").string(), STEAM_USER);
    }
    std::string stat(const std::string& name) const { return valueOf("int " + name); }
    std::string achievement(const std::string& name) const { return valueOf("achievement " + name); }
    std::string valueOf(const std::string& key) const
    {
        const std::map<std::string, std::string> values = stats();
        const auto found = values.find(key);
        return found == values.end() ? std::string() : found->second;
    }
    bool waitForStat(const std::string& name, const std::string& value) const
    {
        return waitFor(ANSWER_SECONDS, [&] { return stat(name) == value; });
    }

    // The peer hosts; the program logs in and joins its session through the
    // join window, its copy of the game's rows cast by the host.
    void joinTheScriptedHost(bool overSteam, int character)
    {
        host.reset(new PeerProcess(masterPort, "awards_host", OMBRIX_GAME_DATA));
        host->send("awards start");
        ASSERT_TRUE(host->saw("awards start done"));
        host->send("host Night " + SESSION_PASSWORD);
        ASSERT_TRUE(waitForMaster("hosts game session 1")) << masterOutput();

        player.reset(new program_test::GameCopy(folder / "player"));
        std::vector<std::string> environment;
        if (overSteam)
            environment = {"OMBRIX_STEAM_LOCAL=" + (folder / "steam").string(),
                           "OMBRIX_STEAM_USER=" + std::to_string(STEAM_USER)};
        player->start(masterPort, environment);
        ASSERT_TRUE(player->waitForLoginWindow()) << player->console();
        ASSERT_TRUE(player->logIn(PLAYER_NAME, PASSWORD,
                                  [&] { return masterOutput().find("logged in as " + PLAYER_NAME) != std::string::npos; },
                                  ANSWER_SECONDS / 2))
            << masterOutput() << player->console();
        ASSERT_TRUE(waitFor(10, [&] { return player->usable(at("Title.layout", "JoinGameButton")); }));
        player->click(at("Title.layout", "JoinGameButton"));
        // The host's answer to the window's ping writes the first line's ping cell.
        ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] {
            return player->brightness(pingCell(0)) > player->brightness(pingCell(1)) + 0.5;
        }));
        ASSERT_TRUE(waitFor(10, [&] { return player->usable(at("Join.layout", "SelectHostButton")); }));
        player->click(listCell(0, 10, 200));
        player->click(at("Join.layout", "SelectHostButton"));
        ASSERT_TRUE(waitFor(10, [&] { return player->usable(at("GamePassword.layout", "ConnectButton")); }));
        player->typeInto(at("GamePassword.layout", "PasswordEditbox"), SESSION_PASSWORD);
        player->click(at("GamePassword.layout", "ConnectButton"));
        ASSERT_FALSE(host->next("awards greeted 1", ANSWER_SECONDS).empty()) << player->console();
        ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return player->usable(at("Lobby.layout", "BackButton")); }))
            << player->console();
        ASSERT_NO_FATAL_FAILURE(playTheStage(character));
    }

    // The host casts the rows again and sends the stage; the program loads it,
    // asks for its state and joins the game, which the host then starts.
    void playTheStage(int character)
    {
        const int casts = host->count("awards cast done");
        const int requests = host->count("awards requested");
        const int joins = host->count("awards joined");
        host->send("awards cast " + std::to_string(character));
        ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return host->count("awards cast done") > casts; }));
        host->send("awards stage " + STAGE + " 7");
        ASSERT_TRUE(waitFor(LOAD_SECONDS, [&] { return host->count("awards requested") > requests; }))
            << player->console();
        ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return host->count("awards joined") > joins; }))
            << player->console();
    }

    // The end-game screen shows its result and the seconds left.
    void keepTheEndGameScreen(const std::string& keptName)
    {
        // The window's face left of the text box is one colour, which the
        // text box's corner shares; the text, drawn in its middle, is not.
        const Rectangle window = at("EndGame.layout", "EndGameWindow");
        const Rectangle face{window.left + 4, window.top + 4, 12, window.height - 8};
        const Rectangle text = at("EndGame.layout", "MessageTextbox");
        const Rectangle corner{text.left, text.top, 1, 1};
        EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] {
            const std::vector<unsigned char> shown = player->pixels(face);
            return flat(shown) && player->pixels(corner) == std::vector<unsigned char>(shown.begin(), shown.begin() + 3) &&
                   !flat(player->pixels(text));
        })) << player->console();
        // The result stands in the middle of its box.
        const int middle = program_test::textMiddleColumn(player->pixels(text), text.width);
        EXPECT_NEAR(middle, text.width / 2, text.width / 10) << keptName;
        player->keepScreenshot(keptName);
    }

    // The players' list shows while Tab is held; the host's answer to the
    // list's ping request fills its lines.
    void holdTheListUp(const std::string& keptName)
    {
        const Rectangle list = at("Players.layout", "PlayersMultiList");
        const Rectangle firstLine{list.left + 4, list.top + HEADER_HEIGHT + 2, list.width / 2, LINE_HEIGHT - 4};
        const Rectangle belowLines{list.left + 4, list.top + list.height - 40, list.width - 8, 30};
        player->display.holdKey(XK_Tab, true);
        EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] {
            return flat(player->pixels(belowLines)) && !flat(player->pixels(firstLine));
        })) << keptName << "\n" << player->console();
        player->keepScreenshot(keptName);
        player->display.holdKey(XK_Tab, false);
    }

    // The end-game screen counts down, then the lobby is back.
    void backToTheLobby()
    {
        EXPECT_TRUE(waitFor(LOAD_SECONDS, [&] { return player->usable(at("Lobby.layout", "BackButton")); }))
            << player->console();
        EXPECT_TRUE(player->run->isRunning()) << player->console();
    }

    const fs::path folder = fs::temp_directory_path() / fs::unique_path("ombrix-awards-%%%%-%%%%");
    std::unique_ptr<ProgramRun> master;
    int masterPort = 0;
    std::unique_ptr<PeerProcess> host;
    std::unique_ptr<program_test::GameCopy> player;
};


// As the Spectrum: the host's verdict kills the first survivor, then the
// monster wins. The kill counts once as a survivor killed and once as a new
// character with the victim's name; the win awards the monster's name.
TEST_F(AwardsProgramTest, TheMonstersKillAndWinAreCountedOnce)
{
    ASSERT_NO_FATAL_FAILURE(joinTheScriptedHost(true, SPECTRUM));
    host->send("awards kill 0 1");
    ASSERT_TRUE(waitForStat("survivors_killed", "1")) << player->console();
    host->send("awards end " + std::to_string(MONSTER_WON));
    ASSERT_TRUE(waitForStat("games_won", "1")) << player->console();
    keepTheEndGameScreen("awards-monster-end-game.png");
    backToTheLobby();

    EXPECT_EQ("1", stat("survivors_killed"));
    EXPECT_EQ("1", stat("characters_killed"));
    EXPECT_EQ("1", stat("stages_won"));
    EXPECT_EQ("1", achievement("Mia"));
    EXPECT_EQ("1", achievement("Lurker"));
    EXPECT_EQ("1", achievement(STAGE));
    EXPECT_EQ("0", achievement("Scott"));
}

// As a survivor: the players' list shows while Tab is held. The escape wins
// the game and the stage; a second escape on the same stage counts another
// game won but not another stage.
TEST_F(AwardsProgramTest, ASurvivorsSecondWinOnAStageCountsNoNewStage)
{
    ASSERT_NO_FATAL_FAILURE(joinTheScriptedHost(true, SURVIVOR_1));
    holdTheListUp("awards-players-list.png");

    host->send("awards end " + std::to_string(SURVIVORS_ESCAPED));
    ASSERT_TRUE(waitForStat("games_won", "1")) << player->console();
    keepTheEndGameScreen("awards-survivor-end-game.png");
    EXPECT_EQ("1", stat("stages_won"));
    EXPECT_EQ("1", achievement(STAGE));
    backToTheLobby();
    player->keepScreenshot("awards-survivor-lobby.png");

    ASSERT_NO_FATAL_FAILURE(playTheStage(SURVIVOR_1));
    host->send("awards end " + std::to_string(SURVIVORS_ESCAPED));
    ASSERT_TRUE(waitForStat("games_won", "2")) << player->console();
    // The list still shows while the game's end counts down.
    holdTheListUp("awards-players-list-end-game.png");
    EXPECT_EQ("1", stat("stages_won"));
    EXPECT_EQ("0", achievement("Lurker"));
    backToTheLobby();
}

// Without the Steam stand-in the same game writes no statistics anywhere.
TEST_F(AwardsProgramTest, APlainClientWritesNoStatistics)
{
    ASSERT_NO_FATAL_FAILURE(joinTheScriptedHost(false, SPECTRUM));
    host->send("awards kill 0 1");
    host->send("awards end " + std::to_string(MONSTER_WON));
    keepTheEndGameScreen("awards-plain-end-game.png");
    backToTheLobby();
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        EXPECT_NE(".stats", entry.path().extension().string()) << entry.path();
}

} // namespace awards_program_test

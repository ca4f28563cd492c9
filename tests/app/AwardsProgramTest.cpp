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

#include "PasswordHasher.h"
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

namespace
{

const double ANSWER_SECONDS = 30;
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
        fs::create_directories(folder);
        std::ofstream accounts(store.string());
        accounts << PLAYER_NAME << '\t' << PLAYER_NAME << "@example.org\t"
                 << master_server::PasswordHasher::hashNow(PASSWORD) << '\n';
        accounts.close();
        masterPort = startMasterDouble(master, {"127.0.0.1", store.string()}, folder);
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
        player->typeLogin(PLAYER_NAME, PASSWORD);
        player->click(at("Login.layout", "LoginButton"));
        ASSERT_TRUE(waitForMaster("logged in as " + PLAYER_NAME)) << masterOutput() << player->console();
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
        host->send("awards cast " + std::to_string(character));
        ASSERT_TRUE(host->saw("awards cast done"));
    }

    // The host sends the stage; the program loads it, asks for its state and
    // joins the game, which the host then starts.
    void playTheStage()
    {
        const int requests = host->count("awards requested");
        const int joins = host->count("awards joined");
        host->send("awards stage " + STAGE + " 7");
        ASSERT_TRUE(waitFor(LOAD_SECONDS, [&] { return host->count("awards requested") > requests; }))
            << player->console();
        ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return host->count("awards joined") > joins; }))
            << player->console();
    }

    // The end-game screen counts down, then the lobby is back.
    void backToTheLobby()
    {
        EXPECT_TRUE(waitFor(LOAD_SECONDS, [&] { return player->usable(at("Lobby.layout", "BackButton")); }))
            << player->console();
        EXPECT_TRUE(player->run->isRunning()) << player->console();
    }

    const fs::path folder = fs::temp_directory_path() / fs::unique_path("ombrix-awards-%%%%-%%%%");
    const fs::path store = folder / "accounts.txt";
    std::unique_ptr<ProgramRun> master;
    int masterPort = 0;
    std::unique_ptr<PeerProcess> host;
    std::unique_ptr<program_test::GameCopy> player;
};

} // namespace

// As the Spectrum: the host's verdict kills the first survivor, then the
// monster wins. The kill counts once as a survivor killed and once as a new
// character with the victim's name; the win awards the monster's name.
TEST_F(AwardsProgramTest, TheMonstersKillAndWinAreCountedOnce)
{
    joinTheScriptedHost(true, SPECTRUM);
    playTheStage();
    host->send("awards kill 0 1");
    ASSERT_TRUE(waitForStat("survivors_killed", "1")) << player->console();
    host->send("awards end " + std::to_string(MONSTER_WON));
    ASSERT_TRUE(waitForStat("games_won", "1")) << player->console();
    player->keepScreenshot("awards-monster-end-game.png");
    backToTheLobby();

    EXPECT_EQ("1", stat("survivors_killed"));
    EXPECT_EQ("1", stat("characters_killed"));
    EXPECT_EQ("1", stat("stages_won"));
    EXPECT_EQ("1", achievement("Mia"));
    EXPECT_EQ("1", achievement("Lurker"));
    EXPECT_EQ("1", achievement(STAGE));
    EXPECT_EQ("0", achievement("Scott"));
}

// Whole matches between two copies of the real program on the test stage,
// one after another in one set of processes: the lobby, the selection, the
// stage, play by held keys, the end-game screen and the lobby again.

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <X11/keysym.h>

#include "PasswordHasher.h"
#include "app/GameCopy.h"
#include "app/HeldKey.h"
#include "app/LayoutRectangles.h"
#include "app/ProgramRun.h"
#include "engine/core/steam/LocalSteamApi.h"

namespace fs = boost::filesystem;
using program_test::HeldKey;
using program_test::readFile;
using program_test::Rectangle;
using program_test::waitFor;
using Player = program_test::GameCopy;

namespace
{

// Generous: the sanitized copies share a loaded two-core machine.
const double ANSWER_SECONDS = 60;
const double START_SECONDS = 240;
const double LOAD_SECONDS = 240;
// Walking up to the victim or into the exit.
const double PLAY_SECONDS = 120;
const int HEADER_HEIGHT = 22;
const int LINE_HEIGHT = 22;
const int PING_COLUMN_WIDTH = 80;

const std::string HOST_NAME = "host_player";
const std::string JOINER_NAME = "joining_player";
const std::string PASSWORD = "correct horse";
const std::string SESSION_PASSWORD = "moon";
const std::string PLAY_STAGE = "Zz_Test_Play";

Rectangle at(const std::string& layout, const std::string& widget)
{
    return program_test::gameWidget(layout, widget);
}

// The stage window lists the test stages too: its layout comes from the test tree.
Rectangle stageWindowAt(const std::string& widget)
{
    return program_test::widgetRectangle(std::string(OMBRIX_TEST_GAME_DATA) + "/GUI/StageSelection.layout", widget);
}

// A stage's id is its place among the stage files in byte order.
int stageId(const std::string& stage)
{
    std::vector<std::string> names;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(OMBRIX_TEST_GAME_DATA) / "Resources" / "Stages"))
        if (entry.path().extension() == ".stage" && entry.path().filename() != "menu_background.stage")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return int(std::find(names.begin(), names.end(), stage) - names.begin());
}

Rectangle pingCell(int line)
{
    const Rectangle list = at("Join.layout", "GameSessionsMultiList");
    return Rectangle{list.left + list.width - PING_COLUMN_WIDTH + 4, list.top + HEADER_HEIGHT + 2 + line * LINE_HEIGHT + 3,
                     PING_COLUMN_WIDTH - 24, LINE_HEIGHT - 6};
}

Rectangle sessionLine(int line)
{
    const Rectangle list = at("Join.layout", "GameSessionsMultiList");
    return Rectangle{list.left + 10, list.top + HEADER_HEIGHT + 2 + line * LINE_HEIGHT + 2, 200, LINE_HEIGHT - 4};
}

// Every pixel of the area has the same colour.
bool flat(const std::vector<unsigned char>& pixels)
{
    for (std::size_t i = 3; i < pixels.size(); ++i)
        if (pixels[i] != pixels[i % 3])
            return false;
    return pixels.size() >= 3;
}

class MatchProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(folder);
        std::ofstream accounts(store.string());
        for (const std::string& name : {HOST_NAME, JOINER_NAME})
            accounts << name << '\t' << name << "@example.org\t" << master_server::PasswordHasher::hashNow(PASSWORD)
                     << '\n';
        accounts.close();
        std::vector<std::string> arguments = {"127.0.0.1", store.string()};
        if (overSteam)
            arguments.push_back("steam-only");
        masterPort = startMasterDouble(master, arguments, folder);
        ASSERT_NE(-1, masterPort) << masterOutput();
    }

    void TearDown() override
    {
        host.reset();
        joiner.reset();
        master.reset();
        fs::remove_all(folder);
    }

    std::string masterOutput() const { return readFile(folder / "master.txt"); }
    int masterCount(const std::string& text) const
    {
        const std::string output = masterOutput();
        int count = 0;
        for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
            ++count;
        return count;
    }
    bool waitForMaster(const std::string& text) const
    {
        return waitFor(ANSWER_SECONDS, [&] { return masterCount(text) > 0; });
    }

    std::unique_ptr<Player> startAndLogIn(const std::string& name, const std::string& folderName)
    {
        std::unique_ptr<Player> player(new Player(folder / folderName));
        // This copy plays on the test tree: the shipped stages and the test stages.
        fs::remove(player->work / "OmbrixData");
        fs::create_symlink(OMBRIX_TEST_GAME_DATA, player->work / "OmbrixData");
        std::vector<std::string> steamUser;
        if (overSteam)
            steamUser = {"OMBRIX_STEAM_LOCAL=" + steamFolder().string(),
                         "OMBRIX_STEAM_USER=" + std::to_string(accountOf(name))};
        player->start(masterPort, steamUser);
        EXPECT_TRUE(waitFor(START_SECONDS, [&] { return player->loginWindowUsable() || !player->run->isRunning(); }) &&
                    player->run->isRunning())
            << player->console();
        EXPECT_TRUE(player->logIn(name, PASSWORD, [&] { return masterCount("logged in as " + name) > 0; }, ANSWER_SECONDS))
            << masterOutput() << player->console();
        EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] { return player->usable(at("Title.layout", "ExitButton")); }));
        return player;
    }

    void hostSession()
    {
        host = startAndLogIn(HOST_NAME, "host");
        host->click(at("Title.layout", "HostGameButton"));
        ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return host->usable(at("Host.layout", "StartGameSessionButton")); }));
        host->typeInto(at("Host.layout", "GameSessionNameEditbox"), "Night");
        host->typeInto(at("Host.layout", "GameSessionPasswordEditbox"), SESSION_PASSWORD);
        host->click(at("Host.layout", "StartGameSessionButton"));
        ASSERT_TRUE(waitForMaster("hosts game session 1")) << masterOutput() << host->console();
        ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return host->usable(at("Lobby.layout", "BackButton")); }));
    }

    // The host chooses the one stage the matches play on: in that mode the
    // stage window closes on the stage's box.
    void chooseTheTestStage()
    {
        Rectangle button = at("Lobby.layout", "StageSelectionCombobox");
        button.left += button.width - 24;
        button.width = 24;
        const Rectangle box = stageWindowAt("Stage" + std::to_string(stageId(PLAY_STAGE)) + "Checkbox");
        for (int attempt = 0; attempt < 3 && !host->usable(box); ++attempt)
        {
            host->click(button);
            host->display.pressKey(XK_Down);
            host->display.pressKey(XK_Return);
            waitFor(10, [&] { return host->usable(box); });
        }
        ASSERT_TRUE(host->usable(box)) << host->console();
        host->keepScreenshot(picture() + "host-stage-window.png");
        host->click(box);
        ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return !host->usable(box); }));
    }

    void joinSession()
    {
        joiner = startAndLogIn(JOINER_NAME, "joiner");
        joiner->click(at("Title.layout", "JoinGameButton"));
        EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] {
            return joiner->brightness(pingCell(0)) > joiner->brightness(pingCell(1)) + 0.5;
        }));
        ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return joiner->usable(at("Join.layout", "SelectHostButton")); }));
        joiner->click(sessionLine(0));
        joiner->click(at("Join.layout", "SelectHostButton"));
        ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return joiner->usable(at("GamePassword.layout", "ConnectButton")); }));
        joiner->typeInto(at("GamePassword.layout", "PasswordEditbox"), SESSION_PASSWORD);
        joiner->click(at("GamePassword.layout", "ConnectButton"));
        ASSERT_TRUE(waitForMaster("joins game session 1 as player 1")) << masterOutput();
        ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return joiner->usable(at("Lobby.layout", "BackButton")); }))
            << joiner->console();
        const Rectangle row = at("Lobby.layout", "Player1Imagebox");
        const Rectangle freeRow = at("Lobby.layout", "Player2Imagebox");
        ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return host->pixels(row) != host->pixels(freeRow); }));
    }

    // A player picks a character; the host's lobby shows it in that player's row.
    void chooseCharacter(Player& player, const std::string& button, int row)
    {
        const Rectangle picture = at("Lobby.layout", "Player" + std::to_string(row) + "Imagebox");
        const std::vector<unsigned char> before = host->pixels(picture);
        player.click(at("Lobby.layout", "ChooseCharacterButton"));
        ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return player.usable(at("_CharacterSelection.layout", button)); }));
        player.click(at("_CharacterSelection.layout", button));
        ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return host->pixels(picture) != before; })) << host->console();
    }

    // The host's start loads the stage on both copies, which wait in the
    // pre-game window until the host's start key starts them.
    void startTheGame(const std::string& row)
    {
        const Rectangle message = at("StartGame.layout", "MessageTextbox");
        const Rectangle face{message.left + message.width - 40, message.top + message.height - 16, 32, 12};
        const Rectangle lobbyBack = at("Lobby.layout", "BackButton");
        const std::vector<unsigned char> hostLobby = host->pixels(lobbyBack);
        const std::vector<unsigned char> joinerLobby = joiner->pixels(lobbyBack);
        const int stagesAnnounced = masterCount("Game session 1 plays " + PLAY_STAGE);
        host->click(at("Lobby.layout", "StartGameButton"));
        for (Player* copy : {host.get(), joiner.get()})
        {
            const std::vector<unsigned char>& lobbyShown = copy == host.get() ? hostLobby : joinerLobby;
            ASSERT_TRUE(
                waitFor(LOAD_SECONDS, [&] { return flat(copy->pixels(face)) && copy->pixels(lobbyBack) != lobbyShown; }))
                << copy->console();
        }
        // The host told the master which stage its session plays.
        EXPECT_TRUE(waitFor(ANSWER_SECONDS,
                            [&] { return masterCount("Game session 1 plays " + PLAY_STAGE) > stagesAnnounced; }))
            << masterOutput();
        host->keepScreenshot(picture() + row + "-host-pregame.png");
        joiner->keepScreenshot(picture() + row + "-joiner-pregame.png");
        const std::vector<unsigned char> shownWindow = joiner->pixels(message);
        host->display.pressKey(XK_Return);
        ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return joiner->pixels(message) != shownWindow; }))
            << joiner->console();
        // The players' list, held up by the tab key in the running game.
        // Right of its short title the window's face is one flat colour.
        const Rectangle title = at("Players.layout", "PlayersTitleText");
        const Rectangle listFace{title.left + title.width - 240, title.top + 4, 200, title.height - 8};
        HeldKey tab(host->display.name(), XK_Tab);
        EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] { return flat(host->pixels(listFace)); })) << host->console();
        host->keepScreenshot(picture() + row + "-host-players.png");
    }

    // The player walks ahead until the condition holds. The game may take the
    // first press before its character is ready to walk: the key is pressed
    // afresh each time. A monster walks in short steps and attacks after each,
    // so that it strikes once beside its victim rather than pushing past it.
    template <class Condition>
    void walkUntil(Player& player, const std::string& row, bool attacking, Condition done)
    {
        const double step = attacking ? 0.3 : 1.0;
        bool pictured = false;
        const bool reached = waitFor(PLAY_SECONDS, [&] {
            {
                HeldKey forward(player.display.name(), XK_w);
                if (waitFor(step, done))
                    return true;
            }
            if (attacking)
                player.display.pressButton();
            if (!pictured)
                player.keepScreenshot(picture() + row + "-joiner-playing.png");
            pictured = true;
            return done();
        });
        if (!reached)
            player.keepScreenshot(picture() + row + "-joiner-stuck.png");
    }

    // The end as the master hears it, the end-game screen on both copies and
    // both back in their lobbies once its countdown ran out.
    void finishTheGame(const std::string& row, int ending, int endingsBefore)
    {
        const std::string ended = "Game session 1 ended: " + std::to_string(ending);
        ASSERT_TRUE(waitFor(PLAY_SECONDS, [&] { return masterCount(ended) > endingsBefore; }))
            << masterOutput() << host->console() << joiner->console();
        const Rectangle endMessage = at("EndGame.layout", "MessageTextbox");
        // The end-game window counts down on both: its text changes from one
        // second to the next.
        for (Player* copy : {host.get(), joiner.get()})
            EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] {
                const std::vector<unsigned char> before = copy->pixels(endMessage);
                std::this_thread::sleep_for(std::chrono::milliseconds(1200));
                const std::vector<unsigned char> after = copy->pixels(endMessage);
                return !flat(after) && after != before;
            })) << copy->console();
        host->keepScreenshot(picture() + row + "-host-end.png");
        joiner->keepScreenshot(picture() + row + "-joiner-end.png");
        for (Player* copy : {host.get(), joiner.get()})
            EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] { return copy->usable(at("Lobby.layout", "BackButton")); }))
                << copy->console();
        host->keepScreenshot(picture() + row + "-host-lobby.png");
        joiner->keepScreenshot(picture() + row + "-joiner-lobby.png");
        // Each game ends once.
        EXPECT_EQ(endingsBefore + 1, masterCount(ended)) << masterOutput();
        EXPECT_TRUE(host->run->isRunning() && joiner->run->isRunning());
    }

    // The Steam stand-in's account of each player, and what it stored for it.
    static int accountOf(const std::string& name) { return name == HOST_NAME ? 1 : 2; }
    fs::path steamFolder() const { return folder / "steam"; }
    std::map<std::string, std::string> storedStats(const std::string& name) const
    {
        return steam::LocalSteamApi::readStoredStats(steamFolder().string(), accountOf(name));
    }
    int storedInt(const std::string& name, const std::string& stat) const
    {
        const auto stats = storedStats(name);
        const auto found = stats.find("int " + stat);
        return found == stats.end() ? 0 : std::stoi(found->second);
    }
    // Statistics files anywhere in the copies' folders.
    int statsFiles() const
    {
        int count = 0;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.path().extension() == ".stats")
                ++count;
        return count;
    }

    void playAKillThenAnEscape();
    // The kept pictures' names start with the transport's.
    std::string picture() const { return overSteam ? "steam-match-" : "match-"; }

    bool overSteam = false;
    const fs::path folder = fs::temp_directory_path() / fs::unique_path("ombrix-matches-%%%%-%%%%");
    const fs::path store = folder / "accounts.txt";
    std::unique_ptr<program_test::ProgramRun> master;
    int masterPort = 0;
    std::unique_ptr<Player> host;
    std::unique_ptr<Player> joiner;
};

} // namespace

// Two games in a row on the test stage. First the joiner's Blind walks up to
// the host's survivor beside it and kills it; then the roles turn, and the
// joiner's survivor walks straight ahead into the exit and escapes.
void MatchProgramTest::playAKillThenAnEscape()
{
    ASSERT_NO_FATAL_FAILURE(hostSession());
    ASSERT_NO_FATAL_FAILURE(chooseTheTestStage());
    ASSERT_NO_FATAL_FAILURE(joinSession());

    ASSERT_NO_FATAL_FAILURE(chooseCharacter(*host, "Char0Button", 0));
    ASSERT_NO_FATAL_FAILURE(chooseCharacter(*joiner, "Monster1Button", 1));
    host->keepScreenshot(picture() + "kill-host-lobby-chosen.png");
    ASSERT_NO_FATAL_FAILURE(startTheGame("kill"));
    const int killsBefore = masterCount("ended: 0");
    walkUntil(*joiner, "kill", true, [&] { return masterCount("ended: 0") > killsBefore; });
    ASSERT_NO_FATAL_FAILURE(finishTheGame("kill", 0, killsBefore));
    if (overSteam)
    {
        // The killer's copy counts the kill and its win once; the victim's
        // copy counts nothing. The test stage has no achievement of its own,
        // so each win on it counts as a stage won.
        EXPECT_EQ(1, storedInt(JOINER_NAME, "survivors_killed"));
        EXPECT_EQ(1, storedInt(JOINER_NAME, "characters_killed"));
        EXPECT_EQ(1, storedInt(JOINER_NAME, "games_won"));
        EXPECT_EQ(1, storedInt(JOINER_NAME, "stages_won"));
        EXPECT_EQ(0u, storedStats(JOINER_NAME).count("achievement " + PLAY_STAGE));
        EXPECT_EQ(0, storedInt(HOST_NAME, "games_won"));
        EXPECT_EQ(0, storedInt(HOST_NAME, "survivors_killed"));
    }

    ASSERT_NO_FATAL_FAILURE(chooseCharacter(*joiner, "Char1Button", 1));
    ASSERT_NO_FATAL_FAILURE(chooseCharacter(*host, "Monster1Button", 0));
    ASSERT_NO_FATAL_FAILURE(startTheGame("escape"));
    const int escapesBefore = masterCount("ended: 1");
    walkUntil(*joiner, "escape", false, [&] { return masterCount("ended: 1") > escapesBefore; });
    ASSERT_NO_FATAL_FAILURE(finishTheGame("escape", 1, escapesBefore));
    if (overSteam)
    {
        // The survivor's copy counts its win once; the kills stay as they were.
        EXPECT_EQ(2, storedInt(JOINER_NAME, "games_won"));
        EXPECT_EQ(2, storedInt(JOINER_NAME, "stages_won"));
        EXPECT_EQ(1, storedInt(JOINER_NAME, "survivors_killed"));
        EXPECT_EQ(0, storedInt(HOST_NAME, "games_won"));
        EXPECT_EQ(0, storedInt(HOST_NAME, "survivors_killed"));
    }
    else
        EXPECT_EQ(0, statsFiles());
}

TEST_F(MatchProgramTest, AKillThenAnEscapeOverPlainUdp)
{
    playAKillThenAnEscape();
}

class MatchOverSteamTest : public MatchProgramTest
{
protected:
    MatchOverSteamTest()
    {
        overSteam = true;
        fs::create_directories(steamFolder());
    }
};

// The same with the copies reaching each other only through the Steam
// stand-in, whose stored statistics tell who was awarded what.
TEST_F(MatchOverSteamTest, AKillThenAnEscapeWithTheirAwards)
{
    playAKillThenAnEscape();
}

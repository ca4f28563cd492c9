// The set-up the whole-match runs share: the master-server double with the
// players' accounts, copies of the real program on the test game data, and
// the steps every match takes through the windows: hosting, the stage
// window, joining, the character selection, the start and the end.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <X11/keysym.h>

#include "app/GameCopy.h"
#include "app/HeldKey.h"
#include "app/LayoutRectangles.h"
#include "app/ProgramRun.h"
#include "engine/core/steam/LocalSteamApi.h"

namespace match_test
{

namespace fs = boost::filesystem;
using program_test::HeldKey;
using program_test::readFile;
using program_test::Rectangle;
using program_test::waitFor;
using Player = program_test::GameCopy;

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
// Every account the double knows, in the order of their Steam stand-in users.
const std::vector<std::string> PLAYER_NAMES = {HOST_NAME, JOINER_NAME, "third_player", "fourth_player", "fifth_player"};

inline Rectangle at(const std::string& layout, const std::string& widget)
{
    return program_test::gameWidget(layout, widget);
}

// The stage window lists the test stages too: its layout comes from the test tree.
inline Rectangle stageWindowAt(const std::string& widget)
{
    return program_test::widgetRectangle(std::string(OMBRIX_TEST_GAME_DATA) + "/GUI/StageSelection.layout", widget);
}

// A stage's id is its place among the stage files in byte order.
inline int stageId(const std::string& stage)
{
    std::vector<std::string> names;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(OMBRIX_TEST_GAME_DATA) / "Resources" / "Stages"))
        if (entry.path().extension() == ".stage" && entry.path().filename() != "menu_background.stage")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return int(std::find(names.begin(), names.end(), stage) - names.begin());
}

inline Rectangle pingCell(int line)
{
    const Rectangle list = at("Join.layout", "GameSessionsMultiList");
    return Rectangle{list.left + list.width - PING_COLUMN_WIDTH + 4, list.top + HEADER_HEIGHT + 2 + line * LINE_HEIGHT + 3,
                     PING_COLUMN_WIDTH - 24, LINE_HEIGHT - 6};
}

inline Rectangle sessionLine(int line)
{
    const Rectangle list = at("Join.layout", "GameSessionsMultiList");
    return Rectangle{list.left + 10, list.top + HEADER_HEIGHT + 2 + line * LINE_HEIGHT + 2, 200, LINE_HEIGHT - 4};
}

// Every pixel of the area has the same colour.
inline bool flat(const std::vector<unsigned char>& pixels)
{
    for (std::size_t i = 3; i < pixels.size(); ++i)
        if (pixels[i] != pixels[i % 3])
            return false;
    return pixels.size() >= 3;
}

// How many of the colour values moved by more than a shade, out of all.
inline double movedShare(const std::vector<unsigned char>& before, const std::vector<unsigned char>& after)
{
    if (before.empty() || before.size() != after.size())
        return 1;
    std::size_t moved = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
        moved += std::abs(int(before[i]) - int(after[i])) > 32 ? 1 : 0;
    return double(moved) / double(before.size());
}

inline bool mostlyDiffer(const std::vector<unsigned char>& before, const std::vector<unsigned char>& after)
{
    return movedShare(before, after) > 0.5;
}

// Copies nobody looks at for a while are taken off their screens: they play
// on without drawing and leave the processors to the copies that are looked at.
// Put back, each has drawn again before anyone looks.
class LookAway
{
public:
    explicit LookAway(std::vector<Player*> copies) : copies(std::move(copies))
    {
        for (Player* copy : this->copies)
            copy->display.hideWindows();
    }
    ~LookAway()
    {
        for (Player* copy : copies)
        {
            copy->display.showWindows();
            waitFor(10, [&] { return copy->brightness(Rectangle{0, 0, 1366, 768}) > 0.5; });
        }
    }
    LookAway(const LookAway&) = delete;
    LookAway& operator=(const LookAway&) = delete;

private:
    std::vector<Player*> copies;
};

class MatchFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        masterPort = program_test::startMasterOnAccounts(
            master, folder, program_test::playerAccounts(PLAYER_NAMES, PASSWORD), overSteam);
        ASSERT_NE(-1, masterPort) << masterOutput();
    }

    void TearDown() override
    {
        others.clear();
        host.reset();
        joiner.reset();
        master.reset();
        fs::remove_all(folder);
    }

    // The system's terminate signal ends a copy as its exit button does:
    // status 0, and every sound let go before the audio library closes.
    static void expectCleanExit(Player& player)
    {
        player.run->terminate();
        EXPECT_EQ(0, player.run->waitForExit(ANSWER_SECONDS)) << player.console();
        EXPECT_EQ(std::string::npos, player.console().find("not closed")) << player.console();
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
        const Rectangle box = stageWindowAt("Stage" + std::to_string(stageId(stage)) + "Checkbox");
        // The window is told by the play stage's box: the lobby behind it is
        // dark there, where other boxes can lie on the lobby's buttons.
        const Rectangle open = stageWindowAt("Stage" + std::to_string(stageId(PLAY_STAGE)) + "Checkbox");
        for (int attempt = 0; attempt < 3 && !host->usable(open); ++attempt)
        {
            host->click(button);
            host->display.pressKey(XK_Down);
            host->display.pressKey(XK_Return);
            waitFor(10, [&] { return host->usable(open); });
        }
        ASSERT_TRUE(host->usable(open)) << host->console();
        host->keepScreenshot(picture() + stage + "-host-stage-window.png");
        host->click(box);
        // The pointer is drawn: off the box, so that only the window's closing darkens it.
        host->display.moveTo(0, 0);
        ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return !host->usable(open); }));
    }

    void joinSession() { ASSERT_NO_FATAL_FAILURE(joinAs(joiner, JOINER_NAME, "joiner", 1)); }

    // A player joins the one listed session through the browser and the
    // password window and takes the given row of the lobby.
    void joinAs(std::unique_ptr<Player>& player, const std::string& name, const std::string& folderName, int row)
    {
        const Rectangle taken = at("Lobby.layout", "Player" + std::to_string(row) + "Imagebox");
        const std::vector<unsigned char> freeRow = host->pixels(taken);
        ASSERT_NO_FATAL_FAILURE(joinThroughTheBrowser(player, name, folderName, row));
        ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return player->usable(at("Lobby.layout", "BackButton")); }))
            << player->console();
        ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return host->pixels(taken) != freeRow; }));
    }

    // A player logs in and joins the one listed session through the browser
    // and the password window; the master seats it in the given row.
    void joinThroughTheBrowser(std::unique_ptr<Player>& player, const std::string& name, const std::string& folderName,
                               int row)
    {
        player = startAndLogIn(name, folderName);
        ASSERT_NO_FATAL_FAILURE(joinFromTheTitle(*player, row));
    }

    // From the title window, a logged-in player joins the one listed session
    // through the browser and the password window.
    void joinFromTheTitle(Player& player, int row)
    {
        const std::string joined = "joins game session 1 as player " + std::to_string(row);
        const int joinedBefore = masterCount(joined);
        // A step that does not come keeps a picture of what the player saw.
        const auto shows = [&](const std::string& step, const std::function<bool()>& shown) {
            const bool seen = waitFor(ANSWER_SECONDS, shown);
            if (!seen)
                player.keepScreenshot(picture() + "join-no-" + step + "-" + part(&player) + ".png");
            return seen;
        };
        player.click(at("Title.layout", "JoinGameButton"));
        ASSERT_TRUE(shows("ping", [&] { return player.brightness(pingCell(0)) > player.brightness(pingCell(1)) + 0.5; }))
            << player.console();
        ASSERT_TRUE(shows("select", [&] { return player.usable(at("Join.layout", "SelectHostButton")); }))
            << player.console();
        player.click(sessionLine(0));
        player.click(at("Join.layout", "SelectHostButton"));
        ASSERT_TRUE(shows("password", [&] { return player.usable(at("GamePassword.layout", "ConnectButton")); }))
            << player.console();
        player.typeInto(at("GamePassword.layout", "PasswordEditbox"), SESSION_PASSWORD);
        player.click(at("GamePassword.layout", "ConnectButton"));
        ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return masterCount(joined) > joinedBefore; })) << masterOutput();
    }

    // Every running copy: the host, the joiner and any further players.
    std::vector<Player*> copies() const
    {
        std::vector<Player*> all;
        for (Player* copy : {host.get(), joiner.get()})
            if (copy)
                all.push_back(copy);
        for (const auto& other : others)
            if (other)
                all.push_back(other.get());
        return all;
    }

    // A player picks a character; the host's lobby shows it in that player's row.
    void chooseCharacter(Player& player, const std::string& button, int row)
    {
        const Rectangle picture = at("Lobby.layout", "Player" + std::to_string(row) + "Imagebox");
        const std::vector<unsigned char> before = host->pixels(picture);
        player.click(at("Lobby.layout", "ChooseCharacterButton"));
        ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return player.showsCharacterSelection(button); }));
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
        std::map<Player*, std::vector<unsigned char>> lobbies;
        for (Player* copy : copies())
            lobbies[copy] = copy->pixels(lobbyBack);
        const int stagesAnnounced = masterCount("Game session 1 plays " + stage);
        // The start hides the host's lobby at once; on a loaded machine a
        // click can go astray, so it is made again while the lobby stays.
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            host->click(at("Lobby.layout", "StartGameButton"));
            if (waitFor(20, [&] { return host->pixels(lobbyBack) != lobbies[host.get()]; }))
                break;
        }
        for (Player* copy : copies())
            ASSERT_TRUE(waitFor(LOAD_SECONDS, [&] {
                return flat(copy->pixels(face)) && copy->pixels(lobbyBack) != lobbies[copy];
            })) << copy->console();
        // The host told the master which stage its session plays.
        EXPECT_TRUE(waitFor(ANSWER_SECONDS,
                            [&] { return masterCount("Game session 1 plays " + stage) > stagesAnnounced; }))
            << masterOutput();
        keepScreenshots(row + "-pregame");
        std::map<Player*, std::vector<unsigned char>> shownWindows;
        for (Player* copy : copies())
            if (copy != host.get())
                shownWindows[copy] = copy->pixels(message);
        host->display.pressKey(XK_Return);
        for (const auto& shown : shownWindows)
            ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return shown.first->pixels(message) != shown.second; }))
                << shown.first->console();
        // The players' list, held up by the tab key in the running game.
        HeldKey tab(host->display.name(), XK_Tab);
        EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] { return showsPlayersList(*host); })) << host->console();
        host->keepScreenshot(picture() + row + "-host-players.png");
    }

    // Right of its short title the players' list's face is one flat colour.
    static bool showsPlayersList(Player& player)
    {
        const Rectangle title = at("Players.layout", "PlayersTitleText");
        return flat(player.pixels({title.left + title.width - 240, title.top + 4, 200, title.height - 8}));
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
                player.keepScreenshot(picture() + row + "-playing-" + part(&player) + ".png");
            pictured = true;
            return done();
        });
        if (!reached)
            player.keepScreenshot(picture() + row + "-stuck-" + part(&player) + ".png");
    }

    // The end as the master hears it, the end-game screen on both copies and
    // both back in their lobbies once its countdown ran out.
    void finishTheGame(const std::string& row, int ending, int endingsBefore)
    {
        const std::string ended = "Game session 1 ended: " + std::to_string(ending);
        ASSERT_TRUE(waitFor(PLAY_SECONDS, [&] { return masterCount(ended) > endingsBefore; }))
            << masterOutput() << host->console();
        const Rectangle endMessage = at("EndGame.layout", "MessageTextbox");
        // The end-game window counts down on every copy: its text changes from
        // one second to the next. The copies are watched together, since the
        // countdown is over sooner than a slow machine looks at each in turn.
        std::set<Player*> counting;
        const bool everyCopyCounts = waitFor(ANSWER_SECONDS, [&] {
            std::map<Player*, std::vector<unsigned char>> before;
            for (Player* copy : copies())
                before[copy] = copy->pixels(endMessage);
            std::this_thread::sleep_for(std::chrono::milliseconds(1200));
            for (Player* copy : copies())
            {
                const std::vector<unsigned char> after = copy->pixels(endMessage);
                if (!flat(after) && after != before[copy])
                    counting.insert(copy);
            }
            return counting.size() == copies().size();
        });
        for (Player* copy : copies())
            EXPECT_TRUE(everyCopyCounts || counting.count(copy)) << part(copy) << copy->console();
        keepScreenshots(row + "-end");
        for (Player* copy : copies())
            EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] { return inLobby(*copy); })) << copy->console();
        keepScreenshots(row + "-lobby");
        // Each game ends once.
        EXPECT_EQ(endingsBefore + 1, masterCount(ended)) << masterOutput();
        for (Player* copy : copies())
            EXPECT_TRUE(copy->run->isRunning()) << copy->console();
    }

    // The lobby's leave button shows: a bright lit stage can pass for a
    // button's face by brightness alone, never by being one flat colour.
    bool inLobby(Player& copy)
    {
        const Rectangle leave = at("Lobby.layout", "BackButton");
        return copy.usable(leave) && flat(copy.pixels({leave.left + 4, leave.top + 4, 20, leave.height - 8}));
    }

    // A lobby combo box of the host's takes the arrow keys once its button is
    // clicked. On a loaded machine the keys can come before the box has
    // opened: the choice is made again while the box's own text stays as it was.
    void chooseLobbySetting(const std::string& combobox, unsigned long arrow)
    {
        Rectangle button = at("Lobby.layout", combobox);
        button.left += button.width - 24;
        button.width = 24;
        Rectangle text = at("Lobby.layout", combobox);
        text.width = 40;
        const std::vector<unsigned char> before = host->pixels(text);
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            host->click(button);
            host->display.pressKey(arrow);
            host->display.pressKey(XK_Return);
            if (waitFor(5, [&] { return host->pixels(text) != before; }))
                return;
        }
        FAIL() << combobox << " kept its choice" << host->console();
    }

    // The Steam stand-in's account of each player, and what it stored for it.
    static int accountOf(const std::string& name)
    {
        return int(std::find(PLAYER_NAMES.begin(), PLAYER_NAMES.end(), name) - PLAYER_NAMES.begin()) + 1;
    }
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

    // The kept pictures' names start with the transport's.
    std::string picture() const { return overSteam ? "steam-match-" : "match-"; }
    // A picture of every copy, named after its player's part.
    void keepScreenshots(const std::string& step)
    {
        for (Player* copy : copies())
            copy->keepScreenshot(picture() + step + "-" + part(copy) + ".png");
    }
    std::string part(const Player* copy) const
    {
        if (copy == host.get())
            return "host";
        if (copy == joiner.get())
            return "joiner";
        for (std::size_t i = 0; i < others.size(); ++i)
            if (copy == others[i].get())
                return "player" + std::to_string(i + 2);
        return "copy";
    }

    bool overSteam = false;
    // The test stage the host chooses.
    std::string stage = PLAY_STAGE;
    const fs::path folder = fs::temp_directory_path() / fs::unique_path("ombrix-matches-%%%%-%%%%");
    std::unique_ptr<program_test::ProgramRun> master;
    int masterPort = 0;
    std::unique_ptr<Player> host;
    std::unique_ptr<Player> joiner;
    // Players after the first joiner, in the order they joined.
    std::vector<std::unique_ptr<Player>> others;
};


} // namespace match_test

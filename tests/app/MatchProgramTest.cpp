// Whole matches between two copies of the real program on the test stage,
// one after another in one set of processes: the lobby, the selection, the
// stage, play by held keys, the end-game screen and the lobby again.

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <X11/keysym.h>

#include "PasswordHasher.h"
#include "app/GameCopy.h"
#include "app/HeldKey.h"
#include "app/LayoutRectangles.h"
#include "app/ProgramRun.h"

namespace fs = boost::filesystem;
using program_test::HeldKey;
using program_test::readFile;
using program_test::Rectangle;
using program_test::waitFor;
using Player = program_test::GameCopy;

namespace
{

const double ANSWER_SECONDS = 30;
// Loading a stage under the sanitizers on a loaded machine.
const double LOAD_SECONDS = 120;
// Walking, killing and the end-game countdown back to the lobby.
const double PLAY_SECONDS = 60;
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
        masterPort = startMasterDouble(master, {"127.0.0.1", store.string()}, folder);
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
        player->start(masterPort);
        EXPECT_TRUE(player->waitForLoginWindow()) << player->console();
        player->typeLogin(name, PASSWORD);
        player->click(at("Login.layout", "LoginButton"));
        EXPECT_TRUE(waitForMaster("logged in as " + name)) << masterOutput() << player->console();
        EXPECT_TRUE(waitFor(10, [&] { return player->usable(at("Title.layout", "ExitButton")); }));
        return player;
    }

    void hostSession()
    {
        host = startAndLogIn(HOST_NAME, "host");
        host->click(at("Title.layout", "HostGameButton"));
        ASSERT_TRUE(waitFor(10, [&] { return host->usable(at("Host.layout", "StartGameSessionButton")); }));
        host->typeInto(at("Host.layout", "GameSessionNameEditbox"), "Night");
        host->typeInto(at("Host.layout", "GameSessionPasswordEditbox"), SESSION_PASSWORD);
        host->click(at("Host.layout", "StartGameSessionButton"));
        ASSERT_TRUE(waitForMaster("hosts game session 1")) << masterOutput() << host->console();
        ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return host->usable(at("Lobby.layout", "BackButton")); }));
    }

    // The host chooses the one stage the matches play on.
    void chooseTheTestStage()
    {
        Rectangle button = at("Lobby.layout", "StageSelectionCombobox");
        button.left += button.width - 24;
        button.width = 24;
        const Rectangle ok = stageWindowAt("OKButton");
        for (int attempt = 0; attempt < 3 && !host->usable(ok); ++attempt)
        {
            host->click(button);
            host->display.pressKey(XK_Down);
            host->display.pressKey(XK_Return);
            waitFor(5, [&] { return host->usable(ok); });
        }
        ASSERT_TRUE(host->usable(ok)) << host->console();
        host->click(stageWindowAt("Stage" + std::to_string(stageId(PLAY_STAGE)) + "Checkbox"));
        host->keepScreenshot("match-host-stage-window.png");
        host->click(ok);
        ASSERT_TRUE(waitFor(10, [&] { return !host->usable(ok); }));
    }

    void joinSession()
    {
        joiner = startAndLogIn(JOINER_NAME, "joiner");
        joiner->click(at("Title.layout", "JoinGameButton"));
        EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] {
            return joiner->brightness(pingCell(0)) > joiner->brightness(pingCell(1)) + 0.5;
        }));
        ASSERT_TRUE(waitFor(10, [&] { return joiner->usable(at("Join.layout", "SelectHostButton")); }));
        joiner->click(sessionLine(0));
        joiner->click(at("Join.layout", "SelectHostButton"));
        ASSERT_TRUE(waitFor(10, [&] { return joiner->usable(at("GamePassword.layout", "ConnectButton")); }));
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
        ASSERT_TRUE(waitFor(10, [&] { return player.usable(at("_CharacterSelection.layout", button)); }));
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
        host->keepScreenshot("match-" + row + "-host-pregame.png");
        joiner->keepScreenshot("match-" + row + "-joiner-pregame.png");
        const std::vector<unsigned char> shownWindow = joiner->pixels(message);
        host->display.pressKey(XK_Return);
        ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return joiner->pixels(message) != shownWindow; }))
            << joiner->console();
    }

    // The end as the master hears it, the end-game screen on both copies and
    // both back in their lobbies once its countdown ran out.
    void finishTheGame(const std::string& row, int ending, int endingsBefore)
    {
        const std::string ended = "Game session 1 ended: " + std::to_string(ending);
        ASSERT_TRUE(waitFor(PLAY_SECONDS, [&] { return masterCount(ended) > endingsBefore; }))
            << masterOutput() << host->console() << joiner->console();
        const Rectangle endMessage = at("EndGame.layout", "MessageTextbox");
        for (Player* copy : {host.get(), joiner.get()})
            EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] { return copy->brightness(endMessage) > 10; }))
                << copy->console();
        host->keepScreenshot("match-" + row + "-host-end.png");
        {
            HeldKey tab(joiner->display.name(), XK_Tab);
            EXPECT_TRUE(waitFor(10, [&] { return joiner->brightness(at("Players.layout", "PlayersMultiList")) > 10; }));
            joiner->keepScreenshot("match-" + row + "-joiner-players.png");
        }
        for (Player* copy : {host.get(), joiner.get()})
            EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] { return copy->usable(at("Lobby.layout", "BackButton")); }))
                << copy->console();
        host->keepScreenshot("match-" + row + "-host-lobby.png");
        joiner->keepScreenshot("match-" + row + "-joiner-lobby.png");
        // Each game ends once.
        EXPECT_EQ(endingsBefore + 1, masterCount(ended)) << masterOutput();
        EXPECT_TRUE(host->run->isRunning() && joiner->run->isRunning());
    }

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
TEST_F(MatchProgramTest, AKillThenAnEscapeOverPlainUdp)
{
    hostSession();
    chooseTheTestStage();
    joinSession();

    chooseCharacter(*host, "Char0Button", 0);
    chooseCharacter(*joiner, "Monster1Button", 1);
    host->keepScreenshot("match-kill-host-lobby-chosen.png");
    startTheGame("kill");
    const int killsBefore = masterCount("ended: 0");
    {
        HeldKey forward(joiner->display.name(), XK_w);
        waitFor(PLAY_SECONDS, [&] {
            joiner->display.pressButton();
            return masterCount("ended: 0") > killsBefore;
        });
    }
    finishTheGame("kill", 0, killsBefore);

    chooseCharacter(*joiner, "Char1Button", 1);
    chooseCharacter(*host, "Monster1Button", 0);
    startTheGame("escape");
    const int escapesBefore = masterCount("ended: 1");
    {
        HeldKey forward(joiner->display.name(), XK_w);
        waitFor(PLAY_SECONDS, [&] { return masterCount("ended: 1") > escapesBefore; });
    }
    finishTheGame("escape", 1, escapesBefore);
}

// A long run of short games between a host and a client, copies of the real
// program: on the soak stage the host's survivor starts inside the exit, so
// each game ends as soon as it starts, and the client plays each monster in
// turn. Back in the lobby after every game the copies' resident memory stays
// flat once it has settled, and what their worlds hold is the same every
// time. Run on an unsanitized build.

#include <fstream>
#include <iostream>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "app/MatchFixture.h"
#include "app/tolvek/WorldCounts.h"

using namespace match_test;

namespace
{

const std::string SOAK_STAGE = "Zz_Test_Soak";
const int GAMES = 100;
// Every game starts from random characters, so the characters are chosen
// anew before each one. Each monster comes up in the first four games: an
// actor's template mesh is kept from its kind's first game on, and left to
// the draw the last kind may first come up after the counts have settled.
const char* const MONSTER_BUTTONS[] = {"Monster0Button", "Monster1Button", "Monster2Button", "Monster3Button"};
// Caches, pools and the entries' template meshes have filled by then.
const int SETTLED_GAMES = 20;
// Resident memory wanders by up to about 15 MB from game to game as the
// allocator keeps and returns pages, so single games are not compared: the
// average of the last games against that of the first settled ones is, over
// sixty games apart. A game that left 150 kB behind would pass this.
const int AVERAGED_GAMES = 20;
const long RSS_RISE_KB = 8 * 1024;

// The process's resident memory in kB, or -1 when it is gone.
long residentKb(pid_t process)
{
    std::istringstream status(readFile("/proc/" + std::to_string(process) + "/status"));
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmRSS:") == 0)
            return std::stol(line.substr(6));
    return -1;
}

// The counts the copy logged on each return to the lobby, in order.
std::vector<std::string> countLines(const Player& copy)
{
    std::vector<std::string> lines;
    std::istringstream log(readFile(copy.work / "Ombrix.log"));
    std::string line;
    while (std::getline(log, line))
    {
        const std::size_t start = line.find(tolvek::WorldCounts::LINE_START);
        if (start != std::string::npos)
            lines.push_back(line.substr(start));
    }
    return lines;
}

class SoakProgramTest : public MatchFixture
{
protected:
    // The host picks the soak stage in the stage window, which then closes.
    // The soak stage's box lies over lit parts of the lobby, so the window is
    // told open or closed by the box's corner (away from the pointer) against
    // the lobby's picture there.
    void chooseTheSoakStage()
    {
        Rectangle button = at("Lobby.layout", "StageSelectionCombobox");
        button.left += button.width - 24;
        button.width = 24;
        const Rectangle box = stageWindowAt("Stage" + std::to_string(stageId(SOAK_STAGE)) + "Checkbox");
        const Rectangle corner{box.left, box.top, 8, 8};
        const std::vector<unsigned char> lobby = host->pixels(corner);
        for (int attempt = 0; attempt < 3 && host->pixels(corner) == lobby; ++attempt)
        {
            host->click(button);
            host->display.pressKey(XK_Down);
            host->display.pressKey(XK_Return);
            waitFor(10, [&] { return host->pixels(corner) != lobby; });
        }
        ASSERT_NE(lobby, host->pixels(corner)) << host->console();
        for (int attempt = 0; attempt < 3 && host->pixels(corner) != lobby; ++attempt)
        {
            host->click(box);
            waitFor(10, [&] { return host->pixels(corner) == lobby; });
        }
        host->keepScreenshot(picture() + "soak-stage-chosen.png");
        ASSERT_EQ(lobby, host->pixels(corner));
    }

    // The host's start loads the stage on both copies and its start key
    // starts the game, which its survivor ends at once.
    void playOneGame(int game)
    {
        const Rectangle message = at("StartGame.layout", "MessageTextbox");
        const Rectangle face{message.left + message.width - 40, message.top + message.height - 16, 32, 12};
        const Rectangle lobbyBack = at("Lobby.layout", "BackButton");
        std::map<Player*, std::vector<unsigned char>> lobbies;
        for (Player* copy : copies())
            lobbies[copy] = copy->pixels(lobbyBack);
        const int escapes = masterCount("ended: 1");
        host->click(at("Lobby.layout", "StartGameButton"));
        for (Player* copy : copies())
            ASSERT_TRUE(waitFor(LOAD_SECONDS, [&] {
                return flat(copy->pixels(face)) && copy->pixels(lobbyBack) != lobbies[copy];
            })) << "game " << game << ": " << copy->console();
        host->display.pressKey(XK_Return);
        ASSERT_NO_FATAL_FAILURE(finishTheGame("soak", 1, escapes)) << "game " << game;
        // Each copy logs its counts once the lobby has settled.
        for (Player* copy : copies())
            ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return int(countLines(*copy).size()) == game; }))
                << "game " << game << ": " << countLines(*copy).size() << " count lines";
    }
};

} // namespace

TEST_F(SoakProgramTest, AHundredGamesLeaveMemoryFlatAndTheWorldAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(hostSession());
    ASSERT_NO_FATAL_FAILURE(chooseTheSoakStage());
    ASSERT_NO_FATAL_FAILURE(joinSession());

    std::map<Player*, std::vector<long>> resident;
    for (int game = 1; game <= GAMES; ++game)
    {
        ASSERT_NO_FATAL_FAILURE(chooseCharacter(*host, "Char0Button", 0)) << "game " << game;
        ASSERT_NO_FATAL_FAILURE(chooseCharacter(*joiner, MONSTER_BUTTONS[(game - 1) % 4], 1)) << "game " << game;
        ASSERT_NO_FATAL_FAILURE(playOneGame(game));
        std::cout << "game " << game;
        for (Player* copy : copies())
        {
            resident[copy].push_back(residentKb(copy->run->id()));
            std::cout << ", " << part(copy) << " " << resident[copy].back() << " kB";
        }
        std::cout << std::endl;
    }

    for (Player* copy : copies())
    {
        const std::vector<long>& kb = resident[copy];
        const auto average = [&kb](int first) {
            return std::accumulate(kb.begin() + first, kb.begin() + first + AVERAGED_GAMES, 0L) / AVERAGED_GAMES;
        };
        const long settled = average(SETTLED_GAMES);
        const long last = average(GAMES - AVERAGED_GAMES);
        EXPECT_LE(last, settled + RSS_RISE_KB) << part(copy) << ": " << settled << " kB on average after games "
                                               << SETTLED_GAMES + 1 << " to " << SETTLED_GAMES + AVERAGED_GAMES
                                               << ", " << last << " kB after the last " << AVERAGED_GAMES;
        // Each object and actor entry keeps a template mesh from its first use
        // on, and the stage draws its objects anew in every game: the early
        // games still add some. Once settled the counts stay as they are.
        const std::vector<std::string> lines = countLines(*copy);
        for (int game = SETTLED_GAMES + 1; game <= GAMES; ++game)
            EXPECT_EQ(lines[SETTLED_GAMES - 1], lines[game - 1]) << part(copy) << " after game " << game;
    }
}

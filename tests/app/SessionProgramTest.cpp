// Hosting and joining in the real program: two copies, each on an X server of
// its own, meet through the master-server double on 127.0.0.1.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <X11/keysym.h>

#include "app/GameCopy.h"
#include "app/LayoutRectangles.h"
#include "app/ProgramRun.h"
#include "game/session/PeerProcess.h"
#include "engine/network/game_network/UdpPunchThroughClient.h"
#include "engine/network/network/TcpClient.h"
#include "game/session/TolvekClient.h"
#include "game/protocol/JoinGameRequest.h"

namespace fs = boost::filesystem;
using program_test::PrivateDisplay;
using program_test::ProgramRun;
using program_test::readFile;
using program_test::Rectangle;
using program_test::textRows;
using program_test::waitFor;
using session_processes::PeerProcess;

namespace session_program_test
{


const double ANSWER_SECONDS = 30;
const int HEADER_HEIGHT = 22;
const int LINE_HEIGHT = 22;
const int PING_COLUMN_WIDTH = 80;

const std::string HOST_NAME = "host_player";
const std::string JOINER_NAME = "joining_player";
// With the sender's colour and name, one piece of a chat line, yet wider than the chat window.
const std::string LONG_CHAT_LINE = "THE CELLAR DOOR WAS OPEN WHEN WE CAME DOWN AND THE LIGHT DIED";
const std::string PASSWORD = "correct horse";
const std::string SESSION_PASSWORD = "moon";
// What a peer prints of the master server's session list.
const std::string SESSION_LIST = "heard master 409";

Rectangle at(const std::string& layout, const std::string& widget)
{
    return program_test::gameWidget(layout, widget);
}

// The ping cell of one line of the session list.
Rectangle pingCell(int line)
{
    const Rectangle list = at("Join.layout", "GameSessionsMultiList");
    Rectangle cell;
    cell.left = list.left + list.width - PING_COLUMN_WIDTH + 4;
    cell.top = list.top + HEADER_HEIGHT + 2 + line * LINE_HEIGHT + 3;
    cell.width = PING_COLUMN_WIDTH - 24;
    cell.height = LINE_HEIGHT - 6;
    return cell;
}

Rectangle sessionLine(int line)
{
    const Rectangle list = at("Join.layout", "GameSessionsMultiList");
    Rectangle row;
    row.left = list.left + 10;
    row.top = list.top + HEADER_HEIGHT + 2 + line * LINE_HEIGHT + 2;
    row.width = 200;
    row.height = LINE_HEIGHT - 4;
    return row;
}

using Player = program_test::GameCopy;

// Where a lobby text box's first word is drawn: short texts differ there.
Rectangle textStart(const std::string& textbox)
{
    Rectangle start = at("Lobby.layout", textbox);
    start.width = 40;
    return start;
}

// A lobby combo box takes the arrow keys once its button is clicked.
// On a loaded machine the keys can come before the box has opened: the choice
// is made again while the box's own text stays as it was.
void chooseNext(Player& player, const std::string& combobox, unsigned long arrow)
{
    Rectangle button = at("Lobby.layout", combobox);
    button.left += button.width - 24;
    button.width = 24;
    const Rectangle text = textStart(combobox);
    const std::vector<unsigned char> before = player.pixels(text);
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        player.click(button);
        player.display.pressKey(arrow);
        player.display.pressKey(XK_Return);
        if (waitFor(5, [&] { return player.pixels(text) != before; }))
            return;
    }
}

// A player who takes a seat without a window, as any copy of the game may.
struct SeatTaker
{
    explicit SeatTaker(int masterPort)
    {
        tcp->addObserver(client);
        tcp->connect("127.0.0.1", masterPort);
    }
    ~SeatTaker() { tcp.reset(); }

    bool join(int sessionId, const std::string& password)
    {
        if (!waitFor(ANSWER_SECONDS, [&] { return bool(client->network::TcpPacketObserver::getConnection()); }))
            return false;
        client->network::TcpPacketObserver::send(
            boost::make_shared<tolvek_network::JoinGameRequest>(sessionId, password));
        return true;
    }

    boost::shared_ptr<tolvek_network::TolvekClient> client = boost::make_shared<tolvek_network::TolvekClient>(
        boost::make_shared<game_network::UdpPunchThroughClient>());
    boost::shared_ptr<network::TcpClient> tcp = boost::make_shared<network::TcpClient>();
};

// Every pixel of the area has the same colour.
bool flat(const std::vector<unsigned char>& pixels)
{
    for (std::size_t i = 3; i < pixels.size(); ++i)
        if (pixels[i] != pixels[i % 3])
            return false;
    return pixels.size() >= 3;
}

// One colour value in fifty moved by more than a shade: a window's text gone
// is enough, whatever lies behind it.
bool visiblyChanged(const std::vector<unsigned char>& before, const std::vector<unsigned char>& after)
{
    if (before.size() != after.size() || before.empty())
        return false;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (std::abs(int(before[i]) - int(after[i])) > 16)
            ++changed;
    return changed * 50 >= before.size();
}

// How far two pictures of one area lie apart: the mean difference of their
// colour values, which a dark stage keeps small but never hides.
double meanDifference(const std::vector<unsigned char>& one, const std::vector<unsigned char>& other)
{
    double sum = 0;
    for (std::size_t i = 0; i < one.size() && i < other.size(); ++i)
        sum += std::abs(int(one[i]) - int(other[i]));
    return one.empty() ? 0 : sum / double(one.size());
}

// Pixels of a chat line's name drawn in a player's colour: only that
// colour's strong channels are lit.
int colourPixels(const std::vector<unsigned char>& pixels, bool red, bool green, bool blue)
{
    int found = 0;
    const auto lit = [](unsigned char value, bool wanted) { return wanted ? value > 150 : value < 80; };
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3)
        if (lit(pixels[i], red) && lit(pixels[i + 1], green) && lit(pixels[i + 2], blue))
            ++found;
    return found;
}
int redPixels(const std::vector<unsigned char>& pixels) { return colourPixels(pixels, true, false, false); }
int greenPixels(const std::vector<unsigned char>& pixels) { return colourPixels(pixels, false, true, false); }
// The host's colour is a light blue, whose green lies between dark and lit.
int bluePixels(const std::vector<unsigned char>& pixels)
{
    int found = 0;
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3)
        if (pixels[i] < 80 && pixels[i + 2] > 150)
            ++found;
    return found;
}

void put32(std::string& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
}

void pngChunk(std::string& png, const char* type, const std::string& data)
{
    put32(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png += type;
    png += data;
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t at = start; at < png.size(); ++at)
    {
        crc ^= static_cast<unsigned char>(png[at]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    put32(png, ~crc);
}

const int SCREEN_WIDTH = 1366;
const int SCREEN_HEIGHT = 768;

// A screen's pixels as a PNG beside the tests: for pictures the program
// cannot take itself while its frames stand still, as they do while a stage
// loads. Stored, not compressed: a test's picture.
void writeScreen(const std::vector<unsigned char>& rgb, const std::string& keptName)
{
    std::string raw;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
    {
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(&rgb[std::size_t(y) * SCREEN_WIDTH * 3]), SCREEN_WIDTH * 3);
    }
    std::string deflated = "\x78\x01";
    for (std::size_t at = 0; at < raw.size();)
    {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
        deflated += static_cast<char>(at + length == raw.size() ? 1 : 0);
        for (std::size_t half : {length, ~length})
        {
            deflated += static_cast<char>(half & 0xFF);
            deflated += static_cast<char>((half >> 8) & 0xFF);
        }
        deflated.append(raw, at, length);
        at += length;
    }
    std::uint32_t low = 1, high = 0;
    for (unsigned char byte : raw)
    {
        low = (low + byte) % 65521;
        high = (high + low) % 65521;
    }
    put32(deflated, (high << 16) | low);
    std::string header;
    put32(header, SCREEN_WIDTH);
    put32(header, SCREEN_HEIGHT);
    header += std::string("\x08\x02\x00\x00\x00", 5);
    std::string png = "\x89PNG\r\n\x1a\n";
    pngChunk(png, "IHDR", header);
    pngChunk(png, "IDAT", deflated);
    pngChunk(png, "IEND", "");
    std::ofstream(keptName, std::ios::binary) << png;
}

// The pictures of one area a copy showed once its lobby was gone. A copy may
// show a picture for a moment only (a quick stage load is soon over), so a
// look reads that area alone.
struct SeenPictures
{
    // A view that keeps changing would fill the memory: the first pictures are the ones that count.
    static constexpr std::size_t MOST = 32;

    // The picture this look added, or null.
    const std::vector<unsigned char>* look(program_test::GameCopy& copy, const Rectangle& area, bool lobbyGone)
    {
        if (!lobbyGone || seen.size() == MOST)
            return nullptr;
        std::vector<unsigned char> now = copy.pixels(area);
        if (flat(now) || (!seen.empty() && !visiblyChanged(seen.back(), now)))
            return nullptr;
        seen.push_back(std::move(now));
        return &seen.back();
    }

    // One of ours that looks like the given picture, or null. A look torn
    // mid-draw matches no whole picture.
    const std::vector<unsigned char>* alike(const std::vector<unsigned char>& picture) const
    {
        for (const std::vector<unsigned char>& ours : seen)
            if (!visiblyChanged(ours, picture))
                return &ours;
        return nullptr;
    }

    std::vector<std::vector<unsigned char>> seen;
};

// A screen, black but for the given area's pixels where the area lies.
std::vector<unsigned char> onScreen(const std::vector<unsigned char>& pixels, const Rectangle& area)
{
    std::vector<unsigned char> screen(std::size_t(SCREEN_WIDTH) * SCREEN_HEIGHT * 3, 0);
    for (int row = 0; row < area.height; ++row)
        std::copy_n(pixels.begin() + std::size_t(row) * area.width * 3, area.width * 3,
                    screen.begin() + (std::size_t(area.top + row) * SCREEN_WIDTH + area.left) * 3);
    return screen;
}

// The pause window stands over the stage: its face beside the title and
// the face of its buttons are flat, which a lit stage behind them is not.
bool pauseWindowShown(program_test::GameCopy& copy)
{
    const Rectangle window = program_test::gameWidget("Pause.layout", "PauseWindow");
    const Rectangle button = program_test::gameWidget("Pause.layout", "BackToTitleButton");
    const Rectangle beside{window.left + window.width - 100, window.top + 16, 80, 24};
    const Rectangle buttonFace{button.left + 4, button.top + 4, 20, button.height - 8};
    return flat(copy.pixels(beside)) && flat(copy.pixels(buttonFace)) && copy.usable(button);
}

// Where a game holds the pointer while the view turns with the mouse.
const std::pair<int, int> SCREEN_CENTRE{SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2};

// Moves of the mouse to the right in play, ten of 20 pixels at a time: the
// pointer stays in the window until the game brings it back. Once the game
// has let it get away, the moves are no longer waited for.
bool turnRight(program_test::GameCopy& copy, int moves, bool held, int pixels = 20)
{
    for (int move = 1; move < moves; ++move)
        copy.display.moveBy(pixels, 0);
    if (held)
        return copy.display.turnBy(pixels, 0);
    copy.display.moveBy(pixels, 0);
    return false;
}

// The view once it stands still: a turn blurs it for a moment.
std::vector<unsigned char> stillView(program_test::GameCopy& copy, const Rectangle& area)
{
    std::vector<unsigned char> view = copy.pixels(area);
    waitFor(10, [&] {
        std::vector<unsigned char> next = copy.pixels(area);
        const bool still = meanDifference(view, next) < 0.5;
        view.swap(next);
        return still;
    });
    return view;
}

// The player turns round and round with the mouse, far past the window's
// edges. Every 20 pixels turn the view by 25 units of 0.005 radians (the
// default sensitivity is 1.25), so 200 of them turn it by 25 radians, and 22
// pixels more make four whole turns, 0.13 degrees over: the view is back
// where it was. Half a turn in, it looks the other way.
void turnAllTheWayRound(program_test::GameCopy& copy, const std::string& prefix)
{
    const Rectangle view{100, 100, 1166, 500};
    // A frame can take longer than two looks at the screen: a view that looks
    // still may not show the last move yet. The first view is taken once the
    // first move shows, and the last one is waited for until it is back.
    const std::vector<unsigned char> atRest = stillView(copy, view);
    bool held = turnRight(copy, 1, true);
    EXPECT_TRUE(held) << "the pointer stays at " << copy.display.pointer().first << ", "
                      << copy.display.pointer().second;
    EXPECT_TRUE(waitFor(30, [&] { return meanDifference(copy.pixels(view), atRest) > 1.0; }))
        << "the first move does not turn the view";
    const std::vector<unsigned char> first = stillView(copy, view);
    std::vector<unsigned char> behind;
    for (int moves = 0; moves < 200; moves += 10)
    {
        held = turnRight(copy, moves == 20 ? 5 : 10, held);
        if (moves == 20)
        {
            behind = stillView(copy, view);
            copy.keepScreenshot(prefix + "-half-turn.png");
            held = turnRight(copy, 5, held);
        }
    }
    held = turnRight(copy, 1, held, 22);
    EXPECT_TRUE(held) << "the pointer was let go on the way round";
    const double turnedAway = meanDifference(first, behind);
    EXPECT_GT(turnedAway, 1.0);
    double comeBack = 0;
    EXPECT_TRUE(waitFor(30, [&] { return (comeBack = meanDifference(first, copy.pixels(view))) * 4 < turnedAway; }))
        << "the view differs by " << comeBack << " after four turns, by " << turnedAway << " after half a turn";
    copy.keepScreenshot(prefix + "-four-turns.png");
}

// A player clicks into another program's window and crosses the game's window
// with the pointer: the view does not turn, and the pointer goes where the
// mouse takes it. With the keys back, the next move in play holds it again.
void crossWithoutTheKeys(program_test::GameCopy& copy, const std::string& prefix)
{
    const Rectangle view{100, 100, 1166, 500};
    const std::vector<unsigned char> before = stillView(copy, view);
    copy.display.giveKeysElsewhere();
    for (int move = 0; move < 5; ++move)
        copy.display.moveBy(20, 0);
    copy.display.takeKeysBack();
    // Once the picture is taken the game has read the moves made before it.
    copy.keepScreenshot(prefix + "-crossed.png");
    // Two still views of one place, seconds apart, differ by up to about 1.5
    // on a loaded machine; the crossing's 100 pixels, had they turned the
    // view, would change it by about 60.
    const double turned = meanDifference(before, stillView(copy, view));
    EXPECT_LT(turned, 5.0) << "the view turned while another window had the keys";
    EXPECT_EQ(copy.display.pointer(), std::make_pair(SCREEN_CENTRE.first + 100, SCREEN_CENTRE.second))
        << "the pointer was held while another window had the keys";
    copy.display.moveBy(-100, 0);
    EXPECT_TRUE(copy.display.turnBy(20, 0)) << "the pointer is not held once the keys are back";
    // Nothing moves the pointer from here on: the game has read the last
    // move once the picture is taken.
    copy.keepScreenshot(prefix + "-held-again.png");
}

// One line of a list box of the allowed-monsters window.
Rectangle monsterLine(const std::string& listbox, int line)
{
    const Rectangle list = program_test::gameWidget("AllowedMonsters.layout", listbox);
    return Rectangle{list.left + 4, list.top + 2 + line * LINE_HEIGHT + 2, 120, LINE_HEIGHT - 4};
}

// A peer's printed rows with one player's character code replaced.
std::string withCode(std::string rows, const std::string& name, int code)
{
    std::size_t at = rows.find(" " + name + ":");
    if (at == std::string::npos)
        at = rows.find("|" + name + ":");
    if (at == std::string::npos)
        return "no row of " + name;
    const std::size_t digits = at + name.size() + 2;
    rows.replace(digits, rows.find_first_not_of("0123456789", digits) - digits, std::to_string(code));
    return rows;
}

class SessionProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        masterPort = program_test::startMasterOnAccounts(
            master, folder, program_test::playerAccounts({HOST_NAME, JOINER_NAME}, PASSWORD), overSteam);
        ASSERT_NE(-1, masterPort) << masterOutput();
    }

    void TearDown() override
    {
        seatTakers.clear();
        peers.clear();
        host.reset();
        joiner.reset();
        master.reset();
        fs::remove_all(folder);
    }

    std::string masterOutput() const { return readFile(folder / "master.txt"); }
    bool masterSaid(const std::string& text) const { return masterOutput().find(text) != std::string::npos; }
    bool waitForMaster(const std::string& text) const
    {
        return waitFor(ANSWER_SECONDS, [&] { return masterSaid(text); });
    }
    int masterCount(const std::string& text) const
    {
        const std::string output = masterOutput();
        int count = 0;
        for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
            ++count;
        return count;
    }

    // A copy of the game's networking, knowing the game's stages, that joins
    // the host's session once the double reaches it over UDP; it greets the
    // host by itself, and the host answers with its settings.
    std::unique_ptr<PeerProcess> joinPeer(const std::string& name, int sessionId)
    {
        const std::string reached = "reached over UDP";
        const int before = masterCount(reached);
        std::unique_ptr<PeerProcess> peer(new PeerProcess(masterPort, name, OMBRIX_GAME_DATA));
        EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] { return masterCount(reached) > before; })) << masterOutput();
        peer->send("join " + std::to_string(sessionId) + " " + SESSION_PASSWORD);
        EXPECT_FALSE(peer->next("heard peer 7 from host settings", ANSWER_SECONDS).empty()) << masterOutput();
        return peer;
    }

    // Where the master server reached a player's copy over UDP; -1 if it never did.
    int udpPortOf(const std::string& name) const
    {
        const std::string output = masterOutput();
        const std::size_t loggedIn = output.find(" logged in as " + name);
        const std::size_t user = output.rfind("User ", loggedIn);
        if (loggedIn == std::string::npos || user == std::string::npos)
            return -1;
        const std::string reached = output.substr(user, loggedIn - user) + " reached over UDP from 127.0.0.1:";
        const std::size_t at = output.rfind(reached);
        return at == std::string::npos ? -1 : std::atoi(output.c_str() + at + reached.size());
    }

    void joinInClientModeAndWatchTheSettings();
    void hostileRequestsLeaveRowsAndHost(PeerProcess& intruder, PeerProcess& witness);

    // A player picks a character; the host's lobby shows it in that player's row.
    void chooseCharacter(Player& player, const std::string& button, const Rectangle& row)
    {
        const std::vector<unsigned char> before = host->pixels(row);
        player.click(at("Lobby.layout", "ChooseCharacterButton"));
        ASSERT_TRUE(waitFor(10, [&] { return player.showsCharacterSelection(button); }));
        player.click(at("_CharacterSelection.layout", button));
        EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] { return host->pixels(row) != before; })) << host->console();
    }
    // The host's allowed-monsters window keeps the Phantom alone: of Lurker,
    // Phantom, Mary and Fallen it removes the first line, then the second twice.
    void allowOnlyPhantom(const std::string& keptName = "session-host-allowed-monsters.png")
    {
        host->click(at("Lobby.layout", "AllowedMonstersButton"));
        const Rectangle ok = at("AllowedMonsters.layout", "OkButton");
        ASSERT_TRUE(waitFor(10, [&] { return host->usable(ok); })) << host->console();
        for (int line : {0, 1, 1})
        {
            host->click(monsterLine("AllowedMonstersListbox", line));
            host->click(at("AllowedMonsters.layout", "RemoveMonsterButton"));
        }
        // The list's second line is as empty as its last.
        const Rectangle second = monsterLine("AllowedMonstersListbox", 1);
        const Rectangle last = monsterLine("AllowedMonstersListbox", 7);
        EXPECT_TRUE(waitFor(10, [&] { return host->pixels(second) == host->pixels(last); }));
        host->keepScreenshot(keptName);
        host->click(ok);
        ASSERT_TRUE(waitFor(10, [&] { return host->usable(at("Lobby.layout", "StartGameButton")); }));
    }

    // Kept pictures of the Steam runs have names of their own.
    std::string picture(const std::string& name) const { return (overSteam ? "steam-" : "") + name; }

    void hostSession()
    {
        host = startAndLogIn(HOST_NAME, "host");
        host->click(at("Title.layout", "HostGameButton"));
        ASSERT_TRUE(waitFor(10, [&] { return host->usable(at("Host.layout", "StartGameSessionButton")); }));
        host->typeInto(at("Host.layout", "GameSessionNameEditbox"), "Night");
        host->typeInto(at("Host.layout", "GameSessionPasswordEditbox"), SESSION_PASSWORD);
        host->click(at("Host.layout", "StartGameSessionButton"));
        ASSERT_TRUE(waitForMaster("hosts game session 1")) << masterOutput() << host->console();
    }

    std::unique_ptr<Player> startAndLogIn(const std::string& name, const std::string& folderName)
    {
        std::unique_ptr<Player> player(new Player(folder / folderName));
        std::vector<std::string> steamUser;
        if (overSteam)
            steamUser = {"OMBRIX_STEAM_LOCAL=" + (folder / "steam").string(),
                         "OMBRIX_STEAM_USER=" + std::to_string(++steamUsers)};
        player->start(masterPort, steamUser);
        const Rectangle options = at("Login.layout", "OptionsButton");
        EXPECT_TRUE(waitFor(Player::START_SECONDS, [&] { return player->usable(options) || !player->run->isRunning(); }));
        EXPECT_TRUE(player->logIn(name, PASSWORD, [&] { return masterSaid("logged in as " + name); }, ANSWER_SECONDS))
            << masterOutput() << player->console();
        EXPECT_TRUE(waitFor(10, [&] { return player->usable(at("Title.layout", "ExitButton")); }));
        return player;
    }

    // The join window, shown again after a refusal, with its list and join button usable.
    void joinSelected(const std::string& sessionPassword)
    {
        ASSERT_TRUE(waitFor(10, [&] { return joiner->usable(at("Join.layout", "SelectHostButton")); }));
        joiner->click(sessionLine(0));
        joiner->click(at("Join.layout", "SelectHostButton"));
        ASSERT_TRUE(waitFor(10, [&] { return joiner->usable(at("GamePassword.layout", "ConnectButton")); }));
        // The box opens empty: what is typed is the whole password.
        joiner->click(at("GamePassword.layout", "PasswordEditbox"));
        joiner->display.typeText(sessionPassword);
        joiner->click(at("GamePassword.layout", "ConnectButton"));
    }

    // From the title window, the joiner picks the session in the list, once
    // its host answered the ping, and is in the lobby on row 1; joins counts
    // the master server's joins of row 1 so far, this one included.
    void joinFromTheTitle(int joins)
    {
        joiner->click(at("Title.layout", "JoinGameButton"));
        EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] {
            return joiner->brightness(pingCell(0)) > joiner->brightness(pingCell(1)) + 0.5;
        }));
        joinSelected(SESSION_PASSWORD);
        ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return masterCount("joins game session 1 as player 1") == joins; }))
            << masterOutput();
        ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return joiner->usable(at("Lobby.layout", "BackButton")); }))
            << joiner->console();
    }

    // The session list a peer asks for, as the session browser shows it,
    // counts that many players in session 1.
    bool sessionCountIs(PeerProcess& peer, int players)
    {
        const std::string listed = "Night/" + std::to_string(players) + "/";
        return waitFor(ANSWER_SECONDS, [&] {
            peer.send("list");
            return waitFor(2, [&] { return peer.last(SESSION_LIST).find(listed) != std::string::npos; });
        });
    }

    const fs::path folder = fs::temp_directory_path() / fs::unique_path("ombrix-sessions-%%%%-%%%%");
    std::unique_ptr<ProgramRun> master;
    int masterPort = 0;
    std::unique_ptr<Player> host;
    std::unique_ptr<Player> joiner;
    std::vector<std::unique_ptr<SeatTaker>> seatTakers;
    std::vector<std::unique_ptr<PeerProcess>> peers;
    // Copies that reach each other only through the local Steam stand-in.
    // A hosts, B joins and takes the character of the button, A a survivor: A's
    // start loads the stage on both, which wait in the pre-game window until A's
    // start key starts B too.
    // With onlyPhantom, A allows that kind alone once both have chosen.
    void startTogether(const std::string& joinerChoice, const std::string& prefix,
                       const std::string& hostChoice = "Char0Button", bool onlyPhantom = false)
    {
        hostSession();
        joiner = startAndLogIn(JOINER_NAME, "joiner");
        joiner->click(at("Title.layout", "JoinGameButton"));
        EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] {
            return joiner->brightness(pingCell(0)) > joiner->brightness(pingCell(1)) + 0.5;
        }));
        joinSelected(SESSION_PASSWORD);
        ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return joiner->usable(at("Lobby.layout", "BackButton")); }));
        const Rectangle row = at("Lobby.layout", "Player1Imagebox");
        const Rectangle freeRow = at("Lobby.layout", "Player2Imagebox");
        ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return host->pixels(row) != host->pixels(freeRow); }));
        chooseCharacter(*joiner, joinerChoice, row);
        chooseCharacter(*host, hostChoice, at("Lobby.layout", "Player0Imagebox"));
        if (onlyPhantom)
            allowOnlyPhantom(prefix + "-host-allowed-monsters.png");

        const Rectangle message = at("StartGame.layout", "MessageTextbox");
        // The lobby's back button as it shows: gone once those pixels change. A
        // dark button alone would not tell, for the Berserker sees in bright grey.
        const Rectangle lobbyBack = at("Lobby.layout", "BackButton");
        const std::vector<unsigned char> hostLobby = host->pixels(lobbyBack);
        const std::vector<unsigned char> joinerLobby = joiner->pixels(lobbyBack);
        host->click(at("Lobby.layout", "StartGameButton"));
        // Between the click and its pre-game window each copy shows the stage's
        // loading picture: the same on both. Both copies are watched together
        // until a picture one showed (lobby gone) shows on the other too. The
        // views behind the pre-game window differ from copy to copy, so only
        // the loading picture can.
        const Rectangle middle{383, 234, 600, 300};
        SeenPictures pictures[2];
        std::vector<unsigned char> loading;
        // Looked at with a short pause between looks, so that a picture shown
        // for a moment is seen; each new picture is matched as it comes.
        EXPECT_TRUE(waitFor(
            120,
            [&] {
                for (int part = 0; part < 2 && loading.empty(); ++part)
                {
                    Player& copy = part == 0 ? *host : *joiner;
                    const bool lobbyGone = copy.pixels(lobbyBack) != (part == 0 ? hostLobby : joinerLobby);
                    const std::vector<unsigned char>* ours = pictures[part].look(copy, middle, lobbyGone);
                    const std::vector<unsigned char>* theirs = ours ? pictures[1 - part].alike(*ours) : nullptr;
                    if (!theirs)
                        continue;
                    loading = *ours;
                    writeScreen(onScreen(part == 0 ? *ours : *theirs, middle), prefix + "-host-loading.png");
                    writeScreen(onScreen(part == 0 ? *theirs : *ours, middle), prefix + "-joiner-loading.png");
                }
                return !loading.empty();
            },
            std::chrono::milliseconds(10)))
            << host->console() << joiner->console();
        // What each copy showed meanwhile, for telling why no picture matched.
        for (int part = 0; part < 2 && loading.empty(); ++part)
            for (std::size_t i = 0; i < pictures[part].seen.size() && i < 8; ++i)
                writeScreen(onScreen(pictures[part].seen[i], middle),
                            prefix + (part == 0 ? "-host" : "-joiner") + "-seen-" + std::to_string(i) + ".png");
        // Then the stage lies behind the pre-game window, whose face right of
        // its text is one flat colour.
        const Rectangle face{message.left + message.width - 40, message.top + message.height - 16, 32, 12};
        for (Player* copy : {host.get(), joiner.get()})
            EXPECT_TRUE(waitFor(120, [&] {
                return flat(copy->pixels(face)) && (loading.empty() || visiblyChanged(loading, copy->pixels(middle)));
            })) << copy->console();
        host->keepScreenshot(prefix + "-host-pregame.png");
        joiner->keepScreenshot(prefix + "-joiner-pregame.png");
        // The stage, not the window's flat face, shows where the window was.
        const std::vector<unsigned char> shownWindow = joiner->pixels(message);
        host->display.pressKey(XK_Return);
        EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] { return visiblyChanged(shownWindow, joiner->pixels(message)); }))
            << joiner->console();
        joiner->keepScreenshot(prefix + "-joiner-started.png");
    }

    bool overSteam = false;
    int steamUsers = 0;
};

class SessionOverSteamTest : public SessionProgramTest
{
protected:
    SessionOverSteamTest()
    {
        overSteam = true;
        fs::create_directories(folder / "steam");
    }
};


// A hosts a protected session; B lists it with its host's ping, is refused
// for a wrong password and, once the others took every seat, for a full session.
TEST_F(SessionProgramTest, JoinerSeesThePingAndTheRefusals)
{
    host = startAndLogIn(HOST_NAME, "host");
    host->click(at("Title.layout", "HostGameButton"));
    ASSERT_TRUE(waitFor(10, [&] { return host->usable(at("Host.layout", "StartGameSessionButton")); }));
    host->typeInto(at("Host.layout", "GameSessionNameEditbox"), "Night");
    host->typeInto(at("Host.layout", "GameSessionPasswordEditbox"), SESSION_PASSWORD);
    host->keepScreenshot("session-host-window.png");
    host->click(at("Host.layout", "StartGameSessionButton"));
    ASSERT_TRUE(waitForMaster("hosts game session 1")) << masterOutput() << host->console();
    host->keepScreenshot("session-host-lobby.png");
    EXPECT_EQ(std::string::npos, host->console().find(SESSION_PASSWORD));

    joiner = startAndLogIn(JOINER_NAME, "joiner");
    joiner->click(at("Title.layout", "JoinGameButton"));
    // The host's answer writes a number into the first line's ping cell; the
    // second line stays empty.
    EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] {
        return joiner->brightness(pingCell(0)) > joiner->brightness(pingCell(1)) + 0.5;
    })) << joiner->brightness(pingCell(0)) << " " << joiner->brightness(pingCell(1));
    joiner->keepScreenshot("session-join-list.png");

    // The refusals' texts appear in the message log at the top of the screen.
    const Rectangle messageLog = at("LogMessage.layout", "MessageTextbox");
    const double noMessage = joiner->brightness(messageLog);
    joinSelected("wrong");
    EXPECT_TRUE(waitForMaster("refused game session 1: wrong password")) << masterOutput();
    EXPECT_TRUE(waitFor(10, [&] { return joiner->brightness(messageLog) > noMessage + 0.3; }));
    joiner->keepScreenshot("session-join-wrong-password.png");

    for (int seat = 1; seat <= 4; ++seat)
    {
        seatTakers.emplace_back(new SeatTaker(masterPort));
        ASSERT_TRUE(seatTakers.back()->join(1, SESSION_PASSWORD));
        ASSERT_TRUE(waitForMaster("joins game session 1 as player " + std::to_string(seat))) << masterOutput();
    }
    joinSelected(SESSION_PASSWORD);
    EXPECT_TRUE(waitForMaster("refused game session 1: full")) << masterOutput();
    // The first text may have aged out by now; the kept picture shows both.
    EXPECT_TRUE(waitFor(10, [&] { return joiner->brightness(messageLog) > noMessage + 0.3; }));
    joiner->keepScreenshot("session-join-full.png");
    EXPECT_EQ(std::string::npos, masterOutput().find(SESSION_PASSWORD));
}

// B joins and sees the lobby in client mode: what A sets for the game mode,
// the lives and insanity appears in B's text boxes in place of A's controls.
TEST_F(SessionProgramTest, JoinerInClientModeSeesTheHostsSettings)
{
    hostSession();
    joinInClientModeAndWatchTheSettings();
}

// The same with no UDP address known to anyone: the copies fall back to
// their Steam addresses, and the lobby works as well.
TEST_F(SessionOverSteamTest, JoinerInClientModeSeesTheHostsSettings)
{
    hostSession();
    joinInClientModeAndWatchTheSettings();
}

void SessionProgramTest::joinInClientModeAndWatchTheSettings()
{
    joiner = startAndLogIn(JOINER_NAME, "joiner");
    joiner->click(at("Title.layout", "JoinGameButton"));
    // The session's line is written; over Steam alone its host has no
    // address to ping.
    EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] {
        return joiner->brightness(sessionLine(0)) > joiner->brightness(sessionLine(1)) + 0.5;
    }));
    joinSelected(SESSION_PASSWORD);
    ASSERT_TRUE(waitForMaster("joins game session 1 as player 1")) << masterOutput();
    // A client's lobby has text boxes where the host has its controls.
    const Rectangle mode = textStart("GameModeTextbox");
    const Rectangle lives = textStart("NumberOfLivesTextbox");
    const Rectangle insanity = textStart("InsanityTextbox");
    ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return joiner->usable(at("Lobby.layout", "BackButton")); }))
        << joiner->console();
    // Once the lobby has faded in, its picture holds still.
    ASSERT_TRUE(waitFor(10, [&] {
        const std::vector<unsigned char> before = joiner->pixels(at("Lobby.layout", "LobbyWindow"));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return joiner->pixels(at("Lobby.layout", "LobbyWindow")) == before;
    }));
    joiner->keepScreenshot(picture("session-client-lobby.png"));
    const auto shows = [&](const Rectangle& box, const std::vector<unsigned char>& picture) {
        return waitFor(ANSWER_SECONDS, [&] { return joiner->pixels(box) == picture; });
    };
    const auto changes = [&](const Rectangle& box, const std::vector<unsigned char>& picture) {
        return waitFor(ANSWER_SECONDS, [&] { return joiner->pixels(box) != picture; });
    };
    const std::vector<unsigned char> normalMode = joiner->pixels(mode);
    const std::vector<unsigned char> noLives = joiner->pixels(lives);
    const std::vector<unsigned char> insanityOn = joiner->pixels(insanity);

    // Life mode shows its lives; a second count and insanity off follow.
    chooseNext(*host, "GameModeCombobox", XK_Down);
    EXPECT_TRUE(changes(mode, normalMode));
    EXPECT_TRUE(changes(lives, noLives));
    const std::vector<unsigned char> firstLives = joiner->pixels(lives);
    chooseNext(*host, "NumberOfLivesCombobox", XK_Down);
    EXPECT_TRUE(changes(lives, firstLives));
    host->click(at("Lobby.layout", "InsanityCheckbox"));
    EXPECT_TRUE(changes(insanity, insanityOn));
    host->keepScreenshot(picture("session-host-lobby-changed.png"));
    joiner->keepScreenshot(picture("session-client-lobby-changed.png"));

    // Back to the normal mode: B's mode text is what it was, the lives are hidden.
    chooseNext(*host, "GameModeCombobox", XK_Up);
    EXPECT_TRUE(shows(mode, normalMode));
    EXPECT_TRUE(shows(lives, noLives));
}

// B takes row 1 of A's lobby. Another player's kicks, sent to A or straight
// to B, move nobody. A allows the Phantom alone, so B's selection window
// offers no other monster. B picks the second survivor and writes a chat line
// that reaches A with B's name in B's colour; A kicks B, whose copy goes back
// to the title window, where B looks at the credits. From there the same copy
// joins again and gets a lobby like any joiner's: both list both players, chat
// passes both ways, B takes its survivor again and A can kick it once more.
// The session's player count follows B out, in and out.
TEST_F(SessionProgramTest, AJoinerChoosesTalksAndIsKickedBackToTheTitle)
{
    hostSession();

    joiner = startAndLogIn(JOINER_NAME, "joiner");
    ASSERT_NO_FATAL_FAILURE(joinFromTheTitle(1));

    // Greeted, row 1 shows the random picture where a free row shows none.
    const Rectangle row = at("Lobby.layout", "Player1Imagebox");
    const Rectangle freeRow = at("Lobby.layout", "Player3Imagebox");
    ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return host->pixels(row) != host->pixels(freeRow); }))
        << host->console();
    const std::vector<unsigned char> random = host->pixels(row);

    const int joinerPort = udpPortOf(JOINER_NAME);
    ASSERT_GT(joinerPort, 0) << masterOutput();
    peers.push_back(joinPeer("intruder", 1));
    PeerProcess& intruder = *peers.back();
    for (const std::string& kick : {std::string("forge kick 1"), std::string("forge kick 0"),
                                    "forge kick 1 " + std::to_string(joinerPort)})
        intruder.send(kick);
    ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return intruder.count("forged kick") == 3; }));
    for (int look = 0; look < 5; ++look)
    {
        EXPECT_TRUE(joiner->usable(at("Lobby.layout", "BackButton")));
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    EXPECT_EQ(random, host->pixels(row));
    EXPECT_TRUE(host->usable(at("Lobby.layout", "StartGameButton")));
    allowOnlyPhantom();
    // The open window follows the host's settings as they come.
    joiner->click(at("Lobby.layout", "ChooseCharacterButton"));
    ASSERT_TRUE(waitFor(10, [&] { return joiner->showsCharacterSelection("Char1Button"); }));
    const auto face = [&](const std::string& button) {
        return joiner->faceBrightness(at("_CharacterSelection.layout", button));
    };
    EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] {
        for (const char* other : {"Monster0Button", "Monster2Button", "Monster3Button"})
            if (face("Monster1Button") <= face(other) + 5)
                return false;
        return true;
    })) << face("Monster0Button") << " " << face("Monster1Button");
    joiner->keepScreenshot("session-joiner-character-selection.png");
    joiner->click(at("_CharacterSelection.layout", "Char1Button"));
    EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] { return host->pixels(row) != random; })) << host->console();

    // B's name is drawn in B's red.
    const Rectangle lines = at("Chat.layout", "ChatWindow");
    const int redBefore = redPixels(host->pixels(lines));
    joiner->typeInto(at("Chat.layout", "ChatEditbox"), "hello");
    joiner->display.pressKey(XK_Return);
    EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] { return redPixels(host->pixels(lines)) > redBefore + 10; }))
        << host->console();
    // A line one piece long but wider than the window goes on in a second row.
    const int rowsBefore = textRows(host->pixels(lines), lines.width);
    joiner->typeInto(at("Chat.layout", "ChatEditbox"), LONG_CHAT_LINE);
    joiner->display.pressKey(XK_Return);
    EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] { return textRows(host->pixels(lines), lines.width) >= rowsBefore + 2; }))
        << rowsBefore << " rows before, " << textRows(host->pixels(lines), lines.width) << " after";
    host->keepScreenshot("session-host-chat.png");

    ASSERT_TRUE(waitFor(10, [&] { return host->usable(at("Lobby.layout", "Player1KickButton")); }));
    host->click(at("Lobby.layout", "Player1KickButton"));
    EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] { return joiner->usable(at("Title.layout", "HostGameButton")); }))
        << joiner->console();
    joiner->keepScreenshot("session-joiner-kicked.png");
    // The host's row is free again at once, whatever the master server knows.
    EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] { return host->pixels(row) == host->pixels(freeRow); }));

    const Rectangle creditsBack = at("Credits.layout", "BackButton");
    joiner->click(at("Title.layout", "CreditsButton"));
    ASSERT_TRUE(waitFor(10, [&] { return joiner->usable(creditsBack); })) << joiner->console();
    // The credits picture is legible: the name and a row for each library.
    const Rectangle creditsPicture = at("Credits.layout", "CreditsImagebox");
    EXPECT_TRUE(waitFor(10, [&] { return textRows(joiner->pixels(creditsPicture), creditsPicture.width) >= 12; }))
        << textRows(joiner->pixels(creditsPicture), creditsPicture.width) << " rows of text";
    joiner->keepScreenshot("session-joiner-credits.png");
    joiner->click(creditsBack);
    EXPECT_TRUE(waitFor(10, [&] { return !joiner->usable(creditsBack); }));
    EXPECT_TRUE(joiner->usable(at("Title.layout", "HostGameButton")));
    // The kicked player left the session as any leaver does: A and the intruder remain.
    EXPECT_TRUE(sessionCountIs(intruder, 2)) << intruder.last(SESSION_LIST);

    // B joins again, from the same running copy, and is greeted into row 1.
    ASSERT_NO_FATAL_FAILURE(joinFromTheTitle(2));
    EXPECT_TRUE(sessionCountIs(intruder, 3)) << intruder.last(SESSION_LIST);
    const bool greeted = waitFor(ANSWER_SECONDS, [&] { return host->pixels(row) != host->pixels(freeRow); });
    joiner->keepScreenshot("session-joiner-rejoined.png");
    host->keepScreenshot("session-host-rejoined.png");
    ASSERT_TRUE(greeted) << host->console();
    for (Player* copy : {host.get(), joiner.get()})
        for (const char* part : {"Imagebox", "NameTextbox"})
        {
            const Rectangle free = at("Lobby.layout", std::string("Player3") + part);
            for (const char* taken : {"Player0", "Player1"})
                EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] {
                    return copy->pixels(at("Lobby.layout", taken + std::string(part))) != copy->pixels(free);
                })) << (copy == host.get() ? "host's " : "joiner's ") << taken << part;
        }
    const std::string rows = "heard peer 1 from host rows";
    EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] { return intruder.last(rows).find(JOINER_NAME) != std::string::npos; }))
        << intruder.last(rows);

    // Chat passes both ways: B's line reaches A and everyone, A's reaches B.
    const std::string relayed = "heard peer 4 from host";
    const int relayedBefore = intruder.count(relayed);
    const int redAgain = redPixels(host->pixels(lines));
    joiner->typeInto(at("Chat.layout", "ChatEditbox"), "back");
    joiner->display.pressKey(XK_Return);
    EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] { return redPixels(host->pixels(lines)) > redAgain + 10; }))
        << host->console();
    EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] { return intruder.count(relayed) > relayedBefore; }));
    const int blueBefore = bluePixels(joiner->pixels(lines));
    host->typeInto(at("Chat.layout", "ChatEditbox"), "welcome");
    host->display.pressKey(XK_Return);
    EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] { return bluePixels(joiner->pixels(lines)) > blueBefore + 10; }))
        << joiner->console();
    joiner->keepScreenshot("session-joiner-rejoined-chat.png");

    // The survivor B had before the kick is free for it again.
    const std::vector<unsigned char> randomAgain = host->pixels(row);
    joiner->click(at("Lobby.layout", "ChooseCharacterButton"));
    ASSERT_TRUE(waitFor(10, [&] { return joiner->showsCharacterSelection("Char1Button"); }));
    joiner->click(at("_CharacterSelection.layout", "Char1Button"));
    EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] { return host->pixels(row) != randomAgain; })) << host->console();
    EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] {
        return withCode(intruder.last(rows), JOINER_NAME, 1) == intruder.last(rows);
    })) << intruder.last(rows);

    // And A kicks B once more.
    ASSERT_TRUE(waitFor(10, [&] { return host->usable(at("Lobby.layout", "Player1KickButton")); }));
    host->click(at("Lobby.layout", "Player1KickButton"));
    EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] { return joiner->usable(at("Title.layout", "HostGameButton")); }))
        << joiner->console();
    EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] { return host->pixels(row) == host->pixels(freeRow); }));
    EXPECT_TRUE(sessionCountIs(intruder, 2)) << intruder.last(SESSION_LIST);
}

// Both players on survivors, so the computer plays the monster: the Phantom,
// the only kind A allows.
TEST_F(SessionProgramTest, TheHostsStartTakesBothCopiesThroughThePregame)
{
    startTogether("Char1Button", "session", "Char0Button", true);
}

// B plays a monster kind: its copy sets the kind up for its player and runs on.
class SessionMonsterPlayerTest : public SessionProgramTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(SessionMonsterPlayerTest, TheJoinerPlaysTheMonsterThroughThePregame)
{
    const std::string kind = std::to_string(GetParam());
    startTogether("Monster" + kind + "Button", "session-monster" + kind);
    EXPECT_TRUE(joiner->run->isRunning()) << joiner->console();
}

INSTANTIATE_TEST_SUITE_P(SessionProgramTest, SessionMonsterPlayerTest, ::testing::Values(0, 1, 2, 3));

// A plays the Blind, B the only survivor. B leaves the running game for the
// title: its survivor dies on A's copy, and with nobody left alive the monster
// has won; A tells the master server so.
TEST_F(SessionProgramTest, TheMonsterWinsWhenTheLastSurvivorLeaves)
{
    startTogether("Char1Button", "session-leaver", "Monster1Button");
    turnAllTheWayRound(*joiner, "session-leaver-joiner");
    crossWithoutTheKeys(*joiner, "session-leaver-joiner");
    EXPECT_FALSE(pauseWindowShown(*joiner));
    joiner->display.pressKey(XK_Escape);
    ASSERT_TRUE(waitFor(10, [&] { return pauseWindowShown(*joiner); })) << joiner->console();
    // The drawn pointer's arrow, its tip where the pointer is, though no
    // motion came since it was hidden: at the centre, on the window's face
    // between two buttons.
    const Rectangle arrow{SCREEN_CENTRE.first, SCREEN_CENTRE.second, 12, 16};
    const std::vector<unsigned char> arrowAtCentre = joiner->pixels(arrow);
    joiner->keepScreenshot("session-leaver-joiner-pause.png");
    // The pause window lets the pointer go from the centre where play held it:
    // the mouse takes it onto the button, and it stays there.
    EXPECT_EQ(joiner->display.pointer(), SCREEN_CENTRE);
    const Rectangle backToTitle = at("Pause.layout", "BackToTitleButton");
    const double plain = joiner->faceBrightness(backToTitle);
    joiner->display.moveBy(backToTitle.centreX() - SCREEN_CENTRE.first, backToTitle.centreY() - SCREEN_CENTRE.second);
    EXPECT_TRUE(waitFor(5, [&] { return joiner->faceBrightness(backToTitle) > plain; }));
    EXPECT_EQ(joiner->display.pointer(), std::make_pair(backToTitle.centreX(), backToTitle.centreY()));
    // The arrow went with the pointer, so it was drawn where the pointer was.
    const int arrowGone = program_test::changedPixels(arrowAtCentre, joiner->pixels(arrow));
    EXPECT_GT(arrowGone, 20) << "the pause window drew the pointer away from the pointer";
    joiner->display.pressButton();
    EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] { return joiner->usable(at("Title.layout", "HostGameButton")); }))
        << joiner->console();
    EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] { return masterSaid(" ended: 0"); })) << masterOutput() << host->console();
    host->keepScreenshot("session-leaver-host-ended.png");
    EXPECT_TRUE(host->run->isRunning()) << host->console();
}

// A player in A's session sends what only a host may send, greets for
// another row or with a colour code, and floods greetings. A drops all of it:
// the settings it sends the next newcomer are still its own, only that
// newcomer's greeting made it send them, and it stays in its lobby, running,
// with no stage loaded.
TEST_F(SessionProgramTest, HostileLobbyPeerChangesNothing)
{
    hostSession();
    ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return host->usable(at("Lobby.layout", "BackButton")); }))
        << host->console();
    peers.push_back(joinPeer("intruder", 1));
    PeerProcess& intruder = *peers.back();
    const std::string settingsPrefix = "heard peer 7 from host settings ";
    const std::string honestSettings = settingsPrefix + "mode 0 lives 1 insanity 1";
    EXPECT_TRUE(intruder.saw(honestSettings));

    intruder.send("forge settings");
    intruder.send("forge stage Factory 7");
    intruder.send("forge greet 2 hijacker");
    intruder.send("forge greet 1 in#truder");
    intruder.send("forge flood 300");
    ASSERT_TRUE(intruder.saw("forged flood"));
    const int settingsBefore = intruder.count(settingsPrefix);

    // The witness's greeting makes A send its settings to everyone.
    peers.push_back(joinPeer("witness", 1));
    PeerProcess& witness = *peers.back();
    EXPECT_TRUE(witness.saw(honestSettings));
    EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] { return intruder.count(settingsPrefix) > settingsBefore; }));
    EXPECT_EQ(honestSettings, intruder.last(settingsPrefix));
    for (PeerProcess* peer : {&intruder, &witness})
    {
        EXPECT_EQ(0, peer->count(settingsPrefix + "mode 1")) << peer->name();
        EXPECT_EQ(0, peer->count("heard peer 9 from host")) << peer->name();
    }

    // A stays in its lobby: the loading screen never covered it.
    EXPECT_TRUE(host->run->isRunning());
    for (int look = 0; look < 5; ++look)
    {
        EXPECT_TRUE(host->usable(at("Lobby.layout", "BackButton")));
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    // Three hundred greetings made no broadcasts: only the witness's did.
    EXPECT_EQ(settingsBefore + 1, intruder.count(settingsPrefix));
    host->keepScreenshot("session-host-lobby-after-hostile-peer.png");
    EXPECT_TRUE(host->run->isRunning()) << host->console();

    hostileRequestsLeaveRowsAndHost(intruder, witness);
}

// The intruder (player 1) asks for the witness's row, for a taken code and
// for codes it may not have, kicks the host and the witness, starts the game
// and says it joined one, again and again. None of it shows: the rows the
// witness hears next come from the intruder's own honest choice. Its chat
// lines go out under its own name and colour, no faster than the host's rate;
// once kicked, nothing of it reaches anyone, whatever it keeps sending.
void SessionProgramTest::hostileRequestsLeaveRowsAndHost(PeerProcess& intruder, PeerProcess& witness)
{
    const std::string rowsPrefix = "heard peer 1 from host rows";
    const std::string chatPrefix = "heard peer 4 from host";
    const std::string settingsPrefix = "heard peer 7 from host settings ";
    // A row gets the same code as the one it had only if all was dropped.
    const auto rowsNow = [&](const std::string& rows) {
        return waitFor(ANSWER_SECONDS, [&] { return witness.last(rowsPrefix) == rows; });
    };
    const auto intruderPicks = [&](int code) {
        const std::string rows = withCode(witness.last(rowsPrefix), "intruder", code);
        intruder.send("forge pick " + std::to_string(code) + " 1");
        EXPECT_TRUE(rowsNow(rows)) << rows << "\n" << witness.last(rowsPrefix);
    };
    allowOnlyPhantom();
    witness.send("forge pick 1 2");
    ASSERT_TRUE(rowsNow(withCode(witness.last(rowsPrefix), "witness", 1))) << witness.last(rowsPrefix);
    const int rowsHeard = witness.count(rowsPrefix);
    const int settingsHeard = intruder.count(settingsPrefix);
    // The witness's row on A's screen: drawn in its survivor's picture, no
    // longer the intruder's random one.
    const Rectangle intruderRowBox = at("Lobby.layout", "Player1Imagebox");
    const Rectangle witnessRowBox = at("Lobby.layout", "Player2Imagebox");
    ASSERT_TRUE(waitFor(10, [&] { return host->pixels(witnessRowBox) != host->pixels(intruderRowBox); }));
    const std::vector<unsigned char> hostRow = host->pixels(at("Lobby.layout", "Player0Imagebox"));
    const std::vector<unsigned char> witnessRow = host->pixels(witnessRowBox);

    for (const char* forged : {"pick 3 2", "pick 1 1", "pick 4 1", "pick 6 1", "pick 9 1", "kick 0", "kick 2", "start",
                               "joined 1 3", "joined 2 2"})
        intruder.send(std::string("forge ") + forged);
    intruderPicks(2);
    EXPECT_EQ(rowsHeard + 1, witness.count(rowsPrefix));
    EXPECT_EQ(settingsHeard, intruder.count(settingsPrefix));
    for (PeerProcess* peer : {&intruder, &witness})
        for (const char* label : {"46", "47", "12"})
            EXPECT_EQ(0, peer->count(std::string("heard peer ") + label + " from")) << peer->name() << " " << label;
    EXPECT_EQ(hostRow, host->pixels(at("Lobby.layout", "Player0Imagebox")));
    EXPECT_EQ(witnessRow, host->pixels(witnessRowBox));
    EXPECT_TRUE(host->usable(at("Lobby.layout", "StartGameButton")));
    EXPECT_FALSE(masterSaid("now hosts")) << masterOutput();

    // A line under the witness's name and colour is relayed under the
    // intruder's; one with a colour code in its text is not relayed.
    const Rectangle lines = at("Chat.layout", "ChatWindow");
    const int chatHeard = witness.count(chatPrefix);
    intruder.send("forge chat 1 #ff0000intruder: #cccccc#00ff00painted");
    intruder.send("forge chat 1 #00ff00witness: #cccccchello");
    intruderPicks(3);
    // The relayed line and the rows travel apart: wait for the line, then
    // make sure it came once.
    waitFor(10, [&] { return witness.count(chatPrefix) > chatHeard; });
    EXPECT_EQ(chatHeard + 1, witness.count(chatPrefix));
    EXPECT_TRUE(waitFor(10, [&] { return redPixels(host->pixels(lines)) > 10; }));
    EXPECT_EQ(0, greenPixels(host->pixels(lines)));
    host->keepScreenshot("session-host-forged-chat.png");

    // A flood: at most the rate's five a second, and five more held in hand.
    const int floodHeard = witness.count(chatPrefix);
    const auto floodStart = std::chrono::steady_clock::now();
    intruder.send("forge chat 100 #ff0000intruder: #ccccccagain");
    intruderPicks(2);
    const double floodSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - floodStart).count();
    EXPECT_LE(witness.count(chatPrefix) - floodHeard, 5 * (floodSeconds + 1)) << floodSeconds;

    // Kicked, the intruder goes on as if nothing happened.
    ASSERT_TRUE(waitFor(10, [&] { return host->usable(at("Lobby.layout", "Player1KickButton")); }));
    host->click(at("Lobby.layout", "Player1KickButton"));
    ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] {
        return witness.last(rowsPrefix).find("intruder") == std::string::npos;
    })) << witness.last(rowsPrefix);
    const std::string rowsAfterKick = witness.last(rowsPrefix);
    const int kickedHeard = witness.count(chatPrefix);
    const int greetingsForged = intruder.count("forged greet");
    intruder.send("forge chat 3 #ff0000intruder: #ccccccstill here");
    intruder.send("forge pick 0 1");
    intruder.send("forge greet 1 intruder");
    ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return intruder.count("forged greet") > greetingsForged; }));
    // The witness's own line, sent after all of that, is the only one relayed.
    witness.send("chat #00ff00witness: #cccccclast");
    EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] { return witness.count(chatPrefix) > kickedHeard; }));
    EXPECT_TRUE(waitFor(10, [&] { return greenPixels(host->pixels(lines)) > 10; }));
    EXPECT_EQ(kickedHeard + 1, witness.count(chatPrefix));
    EXPECT_EQ(rowsAfterKick, witness.last(rowsPrefix));
    host->keepScreenshot("session-host-after-kick.png");
    EXPECT_TRUE(host->run->isRunning()) << host->console();
}

} // namespace session_program_test

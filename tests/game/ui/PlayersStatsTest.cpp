// The players' list of a running game on its real layout: the host's ping
// measurement on an injected clock, the rows each copy shows, the kick keys,
// and the messages the game client drops before the list sees them.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <MyGUI.h>

#include "app/tolvek/ObserverPlaces.h"
#include "engine/media/gui/GuiFixture.h"
#include "engine/media/gui/MouseCursor.h"
#include "engine/network/game_network/UdpPunchThroughClient.h"
#include "engine/network/network/PingRequest.h"
#include "engine/network/network/PingResponse.h"
#include "game/protocol/PlayersPing.h"
#include "game/protocol/PlayersPingRequest.h"
#include "game/session/MessageSystem.h"
#include "game/session/SessionHarness.h"
#include "game/session/TolvekSave.h"
#include "game/ui/GameWindowDoubles.h"
#include "game/ui/LobbyButtonHandlers.h"
#include "game/ui/PlayersStatsFacts.h"
#include "game/ui/PlayersStatsHandler.h"

namespace players_stats_test
{

using namespace game_window_doubles;

using session_harness::address;
using session_harness::udp;
using tolvek::Route;
using tolvek_network::DropReason;

// Key code passed to buttonPressed and buttonReleased to show and hide the list.
const int TAB = 15;
// Nanoseconds per millisecond. The injected clock and `now` count nanoseconds.
const std::int64_t MS = 1000000;
// Message labels, compared with what the outbox sent and with the client's drop counts.
const int PING_REQUEST = network::PingRequest::LABEL;
const int PING_ANSWER = network::PingResponse::LABEL;
const int PINGS = tolvek::PlayersPing::LABEL;

// One row of the list as shown: name column, character column, ping column.
typedef std::vector<std::string> Row;

// Wires a game client, the outbox watched by `sent`, default settings, a kick handler and five
// player rows into the stats handler. The handler observes the client and also serves as its
// session facts. Texts meant for the player are caught in `messages`.
class PlayersStatsTest : public fixtures::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        client = boost::make_shared<tolvek_network::TolvekClient>(
            boost::make_shared<game_network::UdpPunchThroughClient>());
        outbox = boost::make_shared<tolvek::SessionOutbox>(client);
        sent.watch(*outbox);
        settings = boost::make_shared<tolvek::TolvekSave>("/nonexistent/tolvek.save");
        settings->resetDefaults();
        kick = boost::make_shared<tolvek::KickHandler>(client);
        rows.reset(new FiveRows());
        stats = boost::make_shared<tolvek::PlayersStatsHandler>(*guiSystem, kick, outbox, settings);
        // The handler reads time only through this lambda, so a test moves time by assigning
        // `now`. For example, `now = 300 * MS` is 300 ms after the start.
        stats->setClock([this] { return now; });
        client->addObserver(stats, tolvek::observer_place::PLAYERS_STATS_HANDLER);
        auto facts = boost::make_shared<session_harness::FakeFacts>();
        client->setSessionFacts(boost::make_shared<tolvek::PlayersStatsFacts>(facts, stats));
        // The sink captures `this`, so TearDown installs an empty sink before the fixture goes
        // away.
        tolvek::setMessageSink([this](const std::string& text) { messages.push_back(text); });
    }

    void TearDown() override
    {
        tolvek::setMessageSink(tolvek::MessageSink());
        // The handler is released before the rows it reads and before the GUI that holds its
        // layout is torn down.
        stats.reset();
        rows.reset();
        GuiFixture::TearDown();
    }

    // The host (player 0) in a game with the given clients, each greeted
    // from port 40000 + its id.
    void hostGame(const std::vector<int>& clients)
    {
        // Maps each client id to its port. For example, hostGame({1, 2}) gives {1: 40001, 2:
        // 40002}, rows "P1" and "P2" with characters 1 and 2, and each row's address set to its
        // port.
        std::map<int, int> ports;
        rows->set(0, "Anna", 0);
        for (int id : clients)
        {
            ports[id] = 40000 + id;
            rows->set(id, "P" + std::to_string(id), id);
            rows->players->players.at(id)->setAddress(address(40000 + id));
        }
        session_harness::host(*client, ports);
        // The key works only inside a stage, so every hosted game here starts with a loaded stage.
        stats->onStageLoaded();
    }
    void pressTab() { stats->buttonPressed(TAB, 0, 0); }
    // A ping answer straight to the list, from that port.
    void answer(int value, int port)
    {
        auto response = boost::make_shared<network::PingResponse>();
        response->value = value;
        tolvek_network::Sender sender;
        sender.address = address(port);
        sender.playerId = port - 40000;
        stats->onPeerPacket(udp(response, address(port)), sender);
    }
    // A packet through the game client's rules, delivered in one tick.
    template <class T>
    void arrive(boost::shared_ptr<T> record, int port)
    {
        client->onPeerPacket(udp(record, address(port)));
        client->handle(0);
    }

    // Reads the name, character and ping columns of every item in "PlayersMultiList", top to
    // bottom.
    std::vector<Row> shown() const
    {
        MyGUI::MultiListBox* list =
            stats->getLayout()->findWidget("PlayersMultiList")->castType<MyGUI::MultiListBox>();
        std::vector<Row> found;
        for (std::size_t item = 0; item < list->getItemCount(); ++item)
        {
            Row row;
            for (std::size_t column = 0; column < 3; ++column)
                row.push_back(list->getSubItemNameAt(column, item));
            found.push_back(row);
        }
        return found;
    }
    // Returns the pings of the last PlayersPing the outbox sent, or an empty vector if none was
    // sent.
    std::vector<int> sentPings() const
    {
        auto last = sent.last<tolvek::PlayersPing>();
        return last ? std::vector<int>(last->pings.begin(), last->pings.end()) : std::vector<int>();
    }
    int drops(int label, DropReason reason) { return client->getAuthority().dropCount(label, reason); }

    std::int64_t now = 0;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<tolvek::SessionOutbox> outbox;
    SentLog sent;
    boost::shared_ptr<tolvek::TolvekSave> settings;
    boost::shared_ptr<tolvek::KickHandler> kick;
    std::unique_ptr<FiveRows> rows;
    boost::shared_ptr<tolvek::PlayersStatsHandler> stats;
    std::vector<std::string> messages;
};

struct PingCase
{
    // Time between the key press and the answer, in nanoseconds.
    std::int64_t elapsedNs;
    const char* shown;
};

// Lets gtest print each case by its elapsed time.
void PrintTo(const PingCase& ping, std::ostream* out)
{
    *out << ping.elapsedNs << " ns";
}

class PingTimeTest : public PlayersStatsTest, public ::testing::WithParamInterface<PingCase>
{
};


// Whole milliseconds less 17, never below 0.
TEST_P(PingTimeTest, AnAnswerShowsItsRoundTripLessTheOverhead)
{
    hostGame({1});
    pressTab();
    // With one greeted client, the press asks that client and broadcasts nothing until the
    // measurement ends.
    EXPECT_EQ(sent.labels(Route::REPLY), std::vector<int>{PING_REQUEST});
    EXPECT_TRUE(sent.labels(Route::ALL).empty());
    now += GetParam().elapsedNs;
    answer(1, 40001);
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[1][2], GetParam().shown);
    // The record has one slot per player id 0 to 4. The host's own slot and the slots of absent
    // players stay 0.
    EXPECT_EQ(sentPings(), (std::vector<int>{0, std::stoi(GetParam().shown), 0, 0, 0}));
    // The only asked player has answered, so the measurement is over.
    EXPECT_FALSE(stats->measurementPending());
}

// Worked cases: 117 ms and 117.999999 ms both truncate to 117, which gives 100. 18 ms gives 1. 17
// ms gives 0. 3 ms would be -14 and is held at 0.
INSTANTIATE_TEST_SUITE_P(Times, PingTimeTest,
                         ::testing::Values(PingCase{117 * MS, "100"}, PingCase{117 * MS + 999999, "100"},
                                           PingCase{18 * MS, "1"}, PingCase{17 * MS, "0"}, PingCase{3 * MS, "0"}));

TEST_F(PlayersStatsTest, ASilentPlayerShowsATildeOnceALaterAnswerComesPastASecond)
{
    hostGame({1, 2, 3});
    pressTab();
    EXPECT_EQ(sent.labels(Route::REPLY), (std::vector<int>{PING_REQUEST, PING_REQUEST, PING_REQUEST}));
    // Player 1 answers at 300 ms, so its ping is 300 - 17 = 283.
    now = 300 * MS;
    answer(1, 40001);
    // Still waiting for the others: nothing sent or shown yet.
    EXPECT_TRUE(sent.labels(Route::ALL).empty());
    EXPECT_TRUE(stats->measurementPending());
    now = 1200 * MS;
    // The clock alone ends the measurement: at 1200 ms with player 2 still silent, nothing is
    // pending.
    EXPECT_FALSE(stats->measurementPending());
    answer(3, 40003);
    // Player 3 answers at 1200 ms and gets 1183. The silent player 2 is recorded as -1, which the
    // list shows as "~".
    EXPECT_EQ(sentPings(), (std::vector<int>{0, 283, -1, 1183, 0}));
    ASSERT_EQ(shown().size(), 4u);
    EXPECT_EQ(shown()[2][2], "~");
    EXPECT_EQ(shown()[3][2], "1183");
    // The late answer of the silent player no longer counts.
    answer(2, 40002);
    // This answer reaches the handler directly, yet the drop still appears in the client's count.
    // The -1 stays.
    EXPECT_EQ(drops(PING_ANSWER, DropReason::WRONG_SENDER), 1);
    EXPECT_EQ(sentPings()[2], -1);
}

TEST_F(PlayersStatsTest, TheHostAloneSeesItsOwnRowAtOnceWhileTheKeyIsHeld)
{
    hostGame({});
    // A host with no clients has nobody to ask. It broadcasts its record at once and shows only
    // its own row.
    pressTab();
    EXPECT_TRUE(stats->getLayout()->isVisible());
    EXPECT_TRUE(sent.labels(Route::REPLY).empty());
    EXPECT_EQ(sent.labels(Route::ALL), std::vector<int>{PINGS});
    EXPECT_EQ(shown(), (std::vector<Row>{{"Anna", "Mia", "0"}}));
    stats->buttonReleased(TAB, 0);
    EXPECT_FALSE(stats->getLayout()->isVisible());

    // Outside a stage the key does nothing, and unloading hides the list.
    pressTab();
    stats->onStageUnloaded();
    EXPECT_FALSE(stats->getLayout()->isVisible());
    pressTab();
    EXPECT_FALSE(stats->getLayout()->isVisible());
    // Two records in all: the first press and the press before unloading. The press after
    // unloading sends nothing.
    EXPECT_EQ(sent.labels(Route::ALL).size(), 2u);
}

TEST_F(PlayersStatsTest, RowsNotGreetedOrGoneHoldNoMeasurementBack)
{
    hostGame({1, 2});
    // Player 2 has no address, so only player 1 is asked.
    rows->players->players.at(2)->clearAddress();
    pressTab();
    EXPECT_EQ(sent.labels(Route::REPLY), std::vector<int>{PING_REQUEST});
    now = 40 * MS;
    answer(1, 40001);
    // 40 ms less 17 gives 23 for player 1. The ungreeted player 2 gets -1.
    EXPECT_EQ(sentPings(), (std::vector<int>{0, 23, -1, 0, 0}));

    // Player 1 is asked again, then leaves before answering.
    pressTab();
    // An empty name with character 9 makes rows 1 and 2 count as gone. The next press then records
    // 0 for them rather than -1 and shows only the host's row.
    rows->set(1, "", 9);
    rows->set(2, "", 9);
    pressTab();
    EXPECT_EQ(sentPings(), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(shown(), (std::vector<Row>{{"Anna", "Mia", "0"}}));
}

namespace
{

// `name` also becomes the test's suffix through the lambda at the instantiation. `localPlayer` is
// used only when joining.
struct HintCase
{
    const char* name;
    bool host;
    int localPlayer;
    std::vector<Row> rows;
};

// Hints use key F(row + 1) to kick and F(row + 6) to mute, so row 4 shows F5 and F10. Kick hints
// appear only for the host. No row shows hints for the local player. The host drops the peer's
// record, so every ping it shows is its own (0 so far). The client shows the host's {35, -1, 120,
// 0, 7} for rows 0, 1, 2 and 4, with -1 shown as "~". Row 1 has character 1, which is in
// deadSurvivors, so it shows "(Dead)".
const HintCase HINTS[] = {
    {"Host",
     true,
     0,
     {{"Anna", "Mia", "0"},
      {"(F2 to Kick) (F7 to Mute/Unmute) Bo", "Scott (Dead)", "0"},
      {"(F3 to Kick) (F8 to Mute/Unmute) Cy", "Monster", "0"},
      {"(F5 to Kick) (F10 to Mute/Unmute) Di", "", "0"}}},
    {"Client",
     false,
     2,
     {{"(F6 to Mute/Unmute) Anna", "Mia", "35"},
      {"(F7 to Mute/Unmute) Bo", "Scott (Dead)", "~"},
      {"Cy", "Monster", "120"},
      {"(F10 to Mute/Unmute) Di", "", "7"}}},
};

void PrintTo(const HintCase& hint, std::ostream* out)
{
    *out << hint.name;
}

class HintTest : public PlayersStatsTest, public ::testing::WithParamInterface<HintCase>
{
};

} // namespace

TEST_P(HintTest, EachRowNamesItsKeysCharacterAndPing)
{
    const HintCase& hint = GetParam();
    // The host greets clients 1, 2 and 4. The client joins as player 2 through the host at port
    // 40000.
    if (hint.host)
        session_harness::host(*client, {{1, 40001}, {2, 40002}, {4, 40004}});
    else
        session_harness::join(*client, hint.localPlayer, 40000);
    rows->set(0, "Anna", 0);
    rows->set(1, "Bo", 1);
    rows->set(2, "Cy", 6);
    rows->set(4, "Di", 8);
    rows->players->deadSurvivors.push_back(tolvek::SURVIVOR_1);
    auto pings = boost::make_shared<tolvek::PlayersPing>();
    pings->pings = {35, -1, 120, 0, 7};
    // A client shows the record its host sent; the host drops a peer's and
    // shows its own measurement.
    arrive(pings, hint.host ? 40001 : 40000);
    if (hint.host)
    {
        EXPECT_EQ(drops(PINGS, DropReason::WRONG_SENDER), 1);
        EXPECT_TRUE(shown().empty());
        // The dropped record filled nothing, so the host's list is filled by hand.
        stats->fillList();
    }
    EXPECT_EQ(shown(), hint.rows);
}

INSTANTIATE_TEST_SUITE_P(Copies, HintTest, ::testing::ValuesIn(HINTS),
                         [](const ::testing::TestParamInfo<HintCase>& info) { return info.param.name; });

TEST_F(PlayersStatsTest, OnlyTheHostsFunctionKeysKickAndNeverItsOwnRow)
{
    session_harness::join(*client, 2, 40000);
    rows->set(0, "Anna", 0);
    rows->set(1, "Bo", 1);
    rows->set(2, "Cy", 2);
    stats->onStageLoaded();
    // On a client, no key in this range kicks anyone or sends anything.
    for (int key = 59; key <= 63; ++key)
        stats->buttonPressed(key, 0, 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(sent.messages.empty());
    EXPECT_EQ(client->localPlayerId(), 2);

    // The client leaves the joined session before the same client hosts a new one.
    client->leaveSession();
    hostGame({1, 2});
    // Key 59 + row picks the row. Key 59 is the host's own row and does nothing, while 60 kicks
    // player 1.
    stats->buttonPressed(59, 0, 0);
    EXPECT_TRUE(messages.empty());
    stats->buttonPressed(60, 0, 0);
    EXPECT_EQ(messages, std::vector<std::string>{"Player P1 got kicked out of this game!"});
    // Only the kicked player's address is forgotten. Player 2 stays known.
    EXPECT_FALSE(client->isKnownAddress(address(40001)));
    EXPECT_TRUE(client->isKnownAddress(address(40002)));
}

TEST_F(PlayersStatsTest, AClientsKeyAsksTheHostAndItsAnswerFillsTheList)
{
    session_harness::join(*client, 1, 40000);
    rows->set(0, "Anna", 0);
    rows->set(1, "Bo", 1);
    stats->onStageLoaded();
    pressTab();
    EXPECT_TRUE(stats->getLayout()->isVisible());
    // A client does not measure. It asks the host for the record, and the list stays empty until
    // the record arrives.
    EXPECT_EQ(sent.labels(Route::HOST), std::vector<int>{tolvek::PlayersPingRequest::LABEL});
    EXPECT_TRUE(shown().empty());

    // A record of four entries is dropped before the list reads it.
    auto four = boost::make_shared<tolvek::PlayersPing>();
    // The record has one entry too few for the five players, so the client drops it.
    four->pings = {1, 2, 3, 4};
    arrive(four, 40000);
    EXPECT_EQ(drops(PINGS, DropReason::BAD_VALUES), 1);
    EXPECT_TRUE(shown().empty());
    auto five = boost::make_shared<tolvek::PlayersPing>();
    five->pings = {12, 0, 0, 0, 0};
    arrive(five, 40000);
    // The list has rows only for players 0 and 1. Player 1 is local, so it gets no hint.
    EXPECT_EQ(shown(), (std::vector<Row>{{"(F6 to Mute/Unmute) Anna", "Mia", "12"}, {"Bo", "Scott", "0"}}));
}

TEST_F(PlayersStatsTest, TheHostDropsRequestsWhilePendingAndAnswersFromTheWrongRow)
{
    hostGame({1, 2});
    // A request from a client starts the host's measurement, which pings players 1 and 2.
    arrive(boost::make_shared<tolvek::PlayersPingRequest>(), 40001);
    EXPECT_EQ(sent.labels(Route::REPLY), (std::vector<int>{PING_REQUEST, PING_REQUEST}));
    // A second request while the first measurement is young would restart it.
    now = 500 * MS;
    // At 500 ms the first measurement is still running, so this request is dropped and no new ping
    // goes out.
    arrive(boost::make_shared<tolvek::PlayersPingRequest>(), 40002);
    EXPECT_EQ(drops(tolvek::PlayersPingRequest::LABEL, DropReason::BAD_VALUES), 1);
    EXPECT_EQ(sent.labels(Route::REPLY).size(), 2u);

    auto forRow1 = boost::make_shared<network::PingResponse>();
    forRow1->value = 1;
    // Row 1's answer coming from player 2's port is a wrong sender.
    arrive(forRow1, 40002);
    EXPECT_EQ(drops(PING_ANSWER, DropReason::WRONG_SENDER), 1);
    auto outOfRange = boost::make_shared<network::PingResponse>();
    outOfRange->value = 7;
    // Row 7 does not exist among the five players, so the answer is a bad value.
    arrive(outOfRange, 40001);
    EXPECT_EQ(drops(PING_ANSWER, DropReason::BAD_VALUES), 1);
    EXPECT_TRUE(sent.labels(Route::ALL).empty());
    EXPECT_TRUE(stats->measurementPending());

    // Row 1 answers at 500 ms and row 2 at 600 ms, giving 483 and 583.
    arrive(forRow1, 40001);
    auto forRow2 = boost::make_shared<network::PingResponse>();
    forRow2->value = 2;
    now = 600 * MS;
    arrive(forRow2, 40002);
    EXPECT_EQ(sentPings(), (std::vector<int>{0, 483, 583, 0, 0}));

    // Past the window a request starts a new measurement.
    now = 1601 * MS;
    // At 1601 ms a request pings players 1 and 2 again, so two more requests go out, four in all.
    arrive(boost::make_shared<tolvek::PlayersPingRequest>(), 40002);
    EXPECT_EQ(sent.labels(Route::REPLY).size(), 4u);
}

// The list over the game as a picture kept beside the tests; its rows are drawn.
TEST_F(PlayersStatsTest, TheHeldListIsDrawnAndKept)
{
    hostGame({1, 2});
    // Marks player 2's character dead before the list is drawn.
    rows->players->deadSurvivors.push_back(tolvek::SURVIVOR_2);
    pressTab();
    now = 64 * MS;
    // Player 1 answers at 64 ms. Player 2 answers at 1100 ms.
    answer(1, 40001);
    now = 1100 * MS;
    answer(2, 40002);
    // The cursor is hidden so it is not drawn into the pictures.
    gui::MouseCursor::getInstance()->hide();
    const auto render = [this](const std::string& name) {
        graphics->renderOneFrame();
        const std::string file = setup.file(name);
        harness::writeWindowToPng(graphics->getRenderWindow(), file);
        return file;
    };
    const std::string shot = render("players-list.png");
    // The picture is also copied into the working directory.
    boost::filesystem::copy_file(shot, boost::filesystem::current_path() / "players-list.png",
                                 boost::filesystem::copy_option::overwrite_if_exists);
    MyGUI::Widget* list = stats->getLayout()->findWidget("PlayersMultiList");
    // The list is emptied and drawn again. Pixels that differ inside the list's rectangle can then
    // only come from the rows.
    list->castType<MyGUI::MultiListBox>()->removeAllItems();
    const Ogre::Image withRows = harness::loadPng(shot);
    const Ogre::Image withoutRows = harness::loadPng(render("players-list-empty.png"));
    // Absolute GUI coordinates are used as pixel positions in the window-sized pictures.
    const MyGUI::IntCoord coord = list->getAbsoluteCoord();
    int changed = 0;
    for (int y = coord.top; y < coord.top + coord.height; ++y)
        for (int x = coord.left; x < coord.left + coord.width; ++x)
            if (withRows.getColourAt(x, y, 0) != withoutRows.getColourAt(x, y, 0))
                ++changed;
    // More than 100 changed pixels show that the rows were actually drawn.
    EXPECT_GT(changed, 100);
}

} // namespace players_stats_test

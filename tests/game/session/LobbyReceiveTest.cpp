/*
 * Checks that a client copy takes the players' list and the lobby settings only from the host, and
 * takes each only whole. Each packet goes in through onPeerPacket and is applied by handle(0),
 * where the two receivers, registered as observers, write into the fixture's shared list and
 * settings. LobbyFacts is built over those same objects, so the tests can read back what was
 * received. describe() flattens both objects into strings for before-and-after comparison. The
 * parameterized suite spoils one field of an honest host message at a time and expects no change,
 * no refresh and exactly one counted drop.
 */
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LobbyDoubles.h"
#include "SessionHarness.h"
#include "app/tolvek/ObserverPlaces.h"
#include "game/protocol/GameSettings.h"
#include "game/session/GameSettingsReceiver.h"
#include "game/session/LobbyFacts.h"
#include "game/session/PlayersStateReceiver.h"

using tolvek::GameSettings;
using tolvek::PlayerInfo;
using tolvek::PlayersState;
using tolvek_network::TolvekClient;

namespace lobby_receive_test
{

using namespace lobby_doubles;
using namespace session_harness;

// fromHost sends from this port, which is also the one given to join, so its packets come from the
// joined host.
const int HOST_PORT = 42000;
// Every fixture row starts with this port's address; TheHostHearsNeitherFromAPeer also sends from
// it.
const int PEER_PORT = 42001;

// Everything a received list may change, in one line.
std::string describe(const PlayersState& players)
{
    // Each row's pointer is printed, so a row object that was swapped for another shows as a
    // change even when its fields match. The address is reduced to "address" or "-" because the
    // tests only ask whether one is set.
    std::ostringstream out;
    for (const auto& row : players.players)
        out << row.get() << ":" << row->name << "/" << row->character << "/" << row->spawnSlot << "/"
            << (row->getAddress() ? "address" : "-") << " ";
    // The word "dead" is always written, so an empty dead list still leaves a fixed marker before
    // " monster".
    out << "dead";
    for (int dead : players.deadSurvivors)
        out << " " << dead;
    out << " monster " << players.monsterType << " lives " << players.livesLeft;
    return out.str();
}

std::string describe(const GameSettings& settings)
{
    // For hostsSettings this begins "2,|0101|": the stages, each followed by a comma, then one
    // digit per monster flag.
    std::ostringstream out;
    for (int stage : settings.allowedStages)
        out << stage << ",";
    out << "|";
    for (bool allowed : settings.allowedMonsters)
        out << allowed;
    out << "|" << settings.characterSelectionMode << settings.stageSelectionMode << settings.voiceChatMode
        << settings.gameMode << "|" << settings.lives << settings.spectatorsAllowed << settings.insanityAllowed;
    return out.str();
}

// What an honest host sends: the lobby of a game about to start.
boost::shared_ptr<PlayersState> hostsList()
{
    auto sent = boost::make_shared<PlayersState>();
    // One entry per row for PlayersState::ROWS rows. The facts test reads row 1 as the monster's
    // row.
    const char* names[] = {"ana (Host)", "bo", "cy", "", ""};
    const int characters[] = {0, 6, 2, 9, 9};
    const int slots[] = {0, 4, 1, 0, 0};
    for (int index = 0; index < PlayersState::ROWS; ++index)
    {
        auto row = boost::make_shared<PlayerInfo>();
        row->name = names[index];
        row->character = static_cast<tolvek::CharacterType>(characters[index]);
        row->spawnSlot = slots[index];
        sent->players.push_back(row);
    }
    // facts.isDeadSurvivor(3) is true and isDeadSurvivor(2) is false because of this one entry.
    sent->deadSurvivors = {tolvek::SURVIVOR_3};
    sent->monsterType = tolvek::BERSERKER;
    sent->livesLeft = 2;
    return sent;
}

boost::shared_ptr<GameSettings> hostsSettings()
{
    auto sent = boost::make_shared<GameSettings>();
    sent->allowedStages = {2};
    sent->allowedMonsters = {false, true, false, true};
    sent->characterSelectionMode = tolvek::ALL_RANDOM;
    sent->voiceChatMode = tolvek::ATTENUATED_VOICE_CHAT;
    sent->gameMode = tolvek::LIFE_MODE;
    sent->lives = 3;
    return sent;
}

// A copy in a session, with the players' list and the lobby settings taking
// what its game client delivers, in their places.
class LobbyReceiveTest : public ::testing::Test
{
protected:
    // Every row starts with character 9 and its own counting widget. Each row gets a peer address
    // so the tests can see a received list clear it.
    LobbyReceiveTest()
        : players(listOf({9, 9, 9, 9, 9}, &widgets)),
          settings(boost::make_shared<GameSettings>()),
          stage(boost::make_shared<FakeFacts>())
    {
        // Three stages are allowed at first, so the host's {2} shows up as a change.
        settings->allowedStages = {0, 1, 2};
        for (const auto& row : players->players)
            row->setAddress(address(PEER_PORT));
        // Counts change notifications. An accepted settings message must give exactly 1, a refused
        // one 0.
        settings->connectChanged([this] { ++changes; });
        // The facts share the very list, settings and stage objects that the receivers fill.
        client.setSessionFacts(boost::make_shared<tolvek_network::LobbyFacts>(players, settings, stage));
        client.addObserver(boost::make_shared<tolvek::PlayersStateReceiver>(players),
                           tolvek::observer_place::CHARACTER_SELECTION_WINDOW_HANDLER);
        client.addObserver(boost::make_shared<tolvek::GameSettingsReceiver>(settings),
                           tolvek::observer_place::LOBBY_WINDOW_HANDLER);
    }

    template <class T>
    void fromHost(boost::shared_ptr<T> record)
    {
        // onPeerPacket only queues the packet. Nothing reaches the receivers until handle(0), so
        // TheHostHearsNeitherFromAPeer queues two packets and handles once.
        client.onPeerPacket(udp(record, address(HOST_PORT)));
        client.handle(0);
    }

    // Built without a punch-through client; packets are fed straight into onPeerPacket.
    TolvekClient client{boost::shared_ptr<game_network::UdpPunchThroughClient>()};
    std::vector<boost::shared_ptr<CountingWidgets>> widgets;
    boost::shared_ptr<PlayersState> players;
    boost::shared_ptr<GameSettings> settings;
    boost::shared_ptr<FakeFacts> stage;
    int changes = 0;
};


TEST_F(LobbyReceiveTest, TheHostsListFillsTheRowsWhichKeepTheirIdentityAndLoseTheirAddresses)
{
    join(client, 1, HOST_PORT);
    // Copies the row pointers, not the rows. The ASSERT below then proves the list kept its row
    // objects and only their contents were overwritten.
    const std::vector<boost::shared_ptr<PlayerInfo>> rows = players->players;
    const boost::shared_ptr<PlayersState> sent = hostsList();

    fromHost(sent);

    ASSERT_EQ(players->players, rows);
    for (int index = 0; index < PlayersState::ROWS; ++index)
    {
        const PlayerInfo& row = *rows[index];
        EXPECT_EQ(row.name, sent->players[index]->name);
        EXPECT_EQ(row.character, sent->players[index]->character);
        EXPECT_EQ(row.spawnSlot, sent->players[index]->spawnSlot);
        EXPECT_FALSE(row.getAddress());
        // Exactly one refresh per row: one per received list, not one per changed field.
        EXPECT_EQ(widgets[index]->refreshes, 1);
        EXPECT_EQ(widgets[index]->shownName, row.name);
    }
    EXPECT_EQ(players->deadSurvivors, sent->deadSurvivors);
    EXPECT_EQ(players->monsterType, tolvek::BERSERKER);
    EXPECT_EQ(players->livesLeft, 2);
}

TEST_F(LobbyReceiveTest, TheHostsSettingsReplaceTheListsAndRefreshTheLobbyOnce)
{
    join(client, 1, HOST_PORT);
    fromHost(hostsSettings());
    EXPECT_EQ(describe(*settings), describe(*hostsSettings()));
    EXPECT_EQ(settings->allowedStages, (std::vector<std::int32_t>{2}));
    EXPECT_EQ(changes, 1);
}

TEST_F(LobbyReceiveTest, TheHostHearsNeitherFromAPeer)
{
    // This copy is made the host with player 1 at PEER_PORT, so lists and settings from that peer
    // must be ignored.
    host(client, {{1, PEER_PORT}});
    const std::string list = describe(*players);
    const std::string rules = describe(*settings);
    client.onPeerPacket(udp(hostsList(), address(PEER_PORT)));
    client.onPeerPacket(udp(hostsSettings(), address(PEER_PORT)));
    client.handle(0);
    EXPECT_EQ(describe(*players), list);
    EXPECT_EQ(describe(*settings), rules);
    EXPECT_EQ(changes, 0);
}

TEST_F(LobbyReceiveTest, TheFactsTellTheRulesWhatTheListAndTheSettingsSay)
{
    join(client, 1, HOST_PORT);
    fromHost(hostsList());
    fromHost(hostsSettings());
    tolvek_network::LobbyFacts facts(players, settings, stage);
    EXPECT_EQ(facts.rowName(0), "ana (Host)");
    EXPECT_EQ(facts.rowCharacter(2), 2);
    // A row index outside 0..4 gives -1 for the character and "" for the name instead of failing.
    EXPECT_EQ(facts.rowCharacter(5), -1);
    EXPECT_EQ(facts.rowName(-1), "");
    EXPECT_EQ(facts.monsterPlayerIndex(), 1);
    EXPECT_EQ(facts.listedMonsterType(), 6);
    EXPECT_TRUE(facts.isDeadSurvivor(3));
    EXPECT_FALSE(facts.isDeadSurvivor(2));
    EXPECT_EQ(facts.characterSelectionMode(), 1);
    EXPECT_EQ(facts.voiceChatMode(), 0);
    EXPECT_EQ(facts.gameMode(), 1);
    const std::vector<bool> allowed = {false, true, false, true, false};
    for (int entry = 0; entry < 5; ++entry)
        EXPECT_EQ(facts.monsterAllowed(entry), allowed[entry]) << entry;
    // What the list does not own comes from below.
    EXPECT_EQ(facts.stageCount(), stage->stageCount());
    EXPECT_EQ(facts.spawnPointCount(), stage->spawnPoints);

    // After this change no row holds a monster, and the facts report -1 at once. They read the
    // live list, not a snapshot.
    players->players[1]->character = tolvek::SURVIVOR_1;
    EXPECT_EQ(facts.monsterPlayerIndex(), -1);
}

namespace
{

// One fault in an otherwise honest message from the host.
struct Rejected
{
    const char* name;
    // Built through a function, so each test run makes a fresh message.
    std::function<boost::shared_ptr<network::Sendable>()> message;
};

// Lets gtest print a parameter by its name rather than as raw bytes.
void PrintTo(const Rejected& rejected, std::ostream* out)
{
    *out << rejected.name;
}

// Starts from the honest list, so the message carries only the one fault that is named.
boost::shared_ptr<network::Sendable> listWith(const std::function<void(PlayersState&)>& fault)
{
    boost::shared_ptr<PlayersState> sent = hostsList();
    fault(*sent);
    return sent;
}

boost::shared_ptr<network::Sendable> settingsWith(const std::function<void(GameSettings&)>& fault)
{
    boost::shared_ptr<GameSettings> sent = hostsSettings();
    fault(*sent);
    return sent;
}

const Rejected REJECTED[] = {
    {"four rows", [] { return listWith([](PlayersState& sent) { sent.players.pop_back(); }); }},
    {"six rows", [] {
         // A sixth row, beyond the five a list must have.
         return listWith([](PlayersState& sent) { sent.players.push_back(boost::make_shared<PlayerInfo>()); });
     }},
    {"a null row", [] { return listWith([](PlayersState& sent) { sent.players[3].reset(); }); }},
    {"code 42", [] {
         return listWith(
             [](PlayersState& sent) { sent.players[3]->character = static_cast<tolvek::CharacterType>(42); });
     }},
    {"survivor 2 twice", [] {
         return listWith([](PlayersState& sent) { sent.players[3]->character = tolvek::SURVIVOR_2; });
     }},
    {"two monsters", [] { return listWith([](PlayersState& sent) { sent.players[3]->character = tolvek::BLIND; }); }},
    {"slot 7", [] { return listWith([](PlayersState& sent) { sent.players[2]->spawnSlot = 7; }); }},
    {"lives 9 in the list", [] { return listWith([](PlayersState& sent) { sent.livesLeft = 9; }); }},
    {"a dead monster", [] { return listWith([](PlayersState& sent) { sent.deadSurvivors = {tolvek::SPECTRUM}; }); }},
    {"monster type 8", [] {
         return listWith([](PlayersState& sent) { sent.monsterType = tolvek::RANDOM_CHARACTER; });
     }},
    {"lives 9 in the settings", [] { return settingsWith([](GameSettings& sent) { sent.lives = 9; }); }},
    {"three monster entries", [] {
         return settingsWith([](GameSettings& sent) { sent.allowedMonsters = {true, true, true}; });
     }},
    {"no monster allowed", [] {
         // Four entries, the same count as the honest settings, but none true.
         return settingsWith([](GameSettings& sent) { sent.allowedMonsters = {false, false, false, false}; });
     }},
    {"an unknown stage", [] { return settingsWith([](GameSettings& sent) { sent.allowedStages = {3}; }); }},
    {"a stage twice", [] { return settingsWith([](GameSettings& sent) { sent.allowedStages = {1, 1}; }); }},
    {"voice chat mode 3", [] {
         return settingsWith([](GameSettings& sent) { sent.voiceChatMode = static_cast<tolvek::VoiceChatMode>(3); });
     }},
};

// Reuses the whole fixture, so each fault arrives at a joined copy with the same widgets and
// change counter.
class RejectedTest : public LobbyReceiveTest, public ::testing::WithParamInterface<Rejected>
{
};

} // namespace

TEST_P(RejectedTest, ChangesNothingAndRefreshesNothing)
{
    join(client, 1, HOST_PORT);
    const std::string list = describe(*players);
    const std::string rules = describe(*settings);

    const boost::shared_ptr<network::Sendable> sent = GetParam().message();
    // fromHost is a template and needs the concrete type for udp(), so the message is cast back
    // according to its label.
    if (sent->label() == PlayersState::LABEL)
        fromHost(boost::static_pointer_cast<PlayersState>(sent));
    else
        fromHost(boost::static_pointer_cast<GameSettings>(sent));

    EXPECT_EQ(describe(*players), list);
    EXPECT_EQ(describe(*settings), rules);
    EXPECT_EQ(changes, 0);
    for (const auto& shown : widgets)
        EXPECT_EQ(shown->refreshes, 0);
    // One faulty message counts as exactly one drop, whichever check refused it.
    EXPECT_EQ(client.getAuthority().totalDrops(), 1);
}

INSTANTIATE_TEST_SUITE_P(Faults, RejectedTest, ::testing::ValuesIn(REJECTED));

// Without the game client's rules in front, the list still takes only five rows.
TEST(PlayersStateCopyTest, OnlyFiveRowsOnBothSidesAreCopied)
{
    // Made without the client or receivers, so copyRows itself is what is being tested.
    boost::shared_ptr<PlayersState> players = listOf({9, 9, 9, 9, 9});
    const std::string before = describe(*players);

    boost::shared_ptr<PlayersState> four = hostsList();
    four->players.pop_back();
    // A source with four rows is refused.
    EXPECT_FALSE(players->copyRows(*four));
    boost::shared_ptr<PlayersState> holed = hostsList();
    holed->players[0].reset();
    EXPECT_FALSE(players->copyRows(*holed));
    // Neither refused copy changed anything, so a failed copy writes no row at all.
    EXPECT_EQ(describe(*players), before);

    boost::shared_ptr<PlayersState> short_ = listOf({9, 9, 9, 9});
    // A destination with only four rows is refused too, even when the source is honest.
    EXPECT_FALSE(short_->copyRows(*hostsList()));
    EXPECT_TRUE(players->copyRows(*hostsList()));
}

} // namespace lobby_receive_test

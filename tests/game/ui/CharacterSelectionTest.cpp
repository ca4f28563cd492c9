// The character choice: the host's verdict on each request, the buttons each
// player may press, and the window's greeting and list handling on the real
// layout.

#include <array>
#include <set>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <MyGUI.h>

#include "engine/media/gui/GuiFixture.h"
#include "engine/network/game_network/UdpPunchThroughClient.h"
#include "game/protocol/CharSelectionRequest.h"
#include "game/protocol/GameSettings.h"
#include "game/protocol/Greetings.h"
#include "game/protocol/HostInfo.h"
#include "game/protocol/PlayersState.h"
#include "game/protocol/RemovePlayer.h"
#include "game/session/MessageSystem.h"
#include "game/session/SessionHarness.h"
#include "game/ui/CharacterChoiceRules.h"
#include "game/ui/CharacterSelectionWindowHandler.h"
#include "game/ui/GameWindowDoubles.h"
#include "harness/FakeSound.h"

namespace
{

using namespace game_window_doubles;
using session_harness::address;
using session_harness::tcp;
using session_harness::udp;

// Codes of the five rows; 9 is a free row.
typedef std::array<int, 5> Codes;

struct Game
{
    Codes codes;
    std::vector<bool> allowed = {true, true, true, true};
    bool allRandom = false;
    bool inGame = false;
    std::vector<int> dead = {};
    int monsterType = 9;
};

void arrange(FiveRows& rows, tolvek::GameSettings& settings, const Game& game)
{
    for (int row = 0; row < 5; ++row)
        rows.set(row, game.codes[row] == 9 ? "" : "P" + std::to_string(row), game.codes[row]);
    settings.allowedMonsters = game.allowed;
    settings.characterSelectionMode = game.allRandom ? tolvek::ALL_RANDOM : tolvek::SELECTED_CHARACTERS;
    // The dead list is cleared before filling, so arrange replaces the dead survivors rather than
    // adding to them.
    rows.players->deadSurvivors.clear();
    for (int dead : game.dead)
        rows.players->deadSurvivors.push_back(static_cast<tolvek::CharacterType>(dead));
    rows.players->monsterType = static_cast<tolvek::CharacterType>(game.monsterType);
}

// One request case: the row that asks, the code it asks for, and whether the host must grant it.
// The case's inGame flag goes straight to the rule call, because arrange ignores it.
struct Verdict
{
    const char* name;
    Game game;
    int requester;
    int code;
    bool granted;
};

// Going by the cases: codes 0 to 3 are survivors, 4 to 7 are monster kinds, and 8 (random) is
// granted whenever the mode allows it. SecondMonster is refused because row 0 already holds
// monster 5, while MonsterPlayerSwitchesKind lets row 0 itself move from 5 to 6. NoSuchRow asks
// from row 7 of five, and CodeNine asks for the free code itself. In game, InGameComputersMonster
// may take kind 4 because no row holds it, but InGameOtherMonster may not ask for 5 while the
// stage's monster is 4.
const Verdict VERDICTS[] = {
    {"FreeSurvivor", {{8, 8, 9, 9, 9}}, 1, 1, true},
    {"TakenSurvivor", {{1, 8, 9, 9, 9}}, 1, 1, false},
    {"RandomAlways", {{1, 8, 9, 9, 9}}, 1, 8, true},
    {"SecondMonster", {{5, 8, 9, 9, 9}}, 1, 6, false},
    {"MonsterPlayerSwitchesKind", {{5, 8, 9, 9, 9}}, 0, 6, true},
    {"ForbiddenKind", {{8, 8, 9, 9, 9}, {true, false, true, true}}, 1, 5, false},
    {"FifthSurvivor", {{0, 1, 2, 3, 8}}, 4, 2, false},
    {"FifthAsksRandom", {{0, 1, 2, 3, 8}}, 4, 8, true},
    {"SurvivorSwitchesWithFourIn", {{0, 1, 2, 3, 8}}, 3, 8, true},
    {"AllRandomOnlyRandom", {{8, 8, 9, 9, 9}, {true, true, true, true}, true}, 1, 2, false},
    {"AllRandomRandom", {{8, 8, 9, 9, 9}, {true, true, true, true}, true}, 1, 8, true},
    {"NoSuchRow", {{8, 8, 9, 9, 9}}, 7, 2, false},
    {"CodeNine", {{8, 8, 9, 9, 9}}, 1, 9, false},
    {"InGameChosenPlayer", {{0, 1, 9, 9, 9}, {true, true, true, true}, false, true, {}, 4}, 1, 2, false},
    {"InGameDeadSurvivor", {{0, 8, 9, 9, 9}, {true, true, true, true}, false, true, {2}, 4}, 1, 2, false},
    {"InGameLivingFree", {{0, 8, 9, 9, 9}, {true, true, true, true}, false, true, {2}, 4}, 1, 3, true},
    {"InGameComputersMonster", {{0, 8, 9, 9, 9}, {true, true, true, true}, false, true, {}, 4}, 1, 4, true},
    {"InGameOtherMonster", {{0, 8, 9, 9, 9}, {true, true, true, true}, false, true, {}, 4}, 1, 5, false},
};

// Expected button states for one player. The eight flags go survivor buttons 0 to 3, then monster
// buttons 0 to 3. An empty {} leaves all eight false.
struct Buttons
{
    const char* name;
    Game game;
    int local;
    std::array<bool, 8> enabled;
};

// TakenGreyed: row 1 holds survivor 1 and row 2 holds monster 4, so Char1 and all four monster
// buttons are off. In MonsterPlayerMaySwitch, the monster's own row keeps every monster button
// except its current kind. In InGameDeadAndComputersMonster, survivor 0 is held and 2 is dead, so
// only survivors 1 and 3 stay on, along with the stage's monster 6.
const Buttons BUTTONS[] = {
    {"FreshLobby", {{8, 9, 9, 9, 9}}, 0, {true, true, true, true, true, true, true, true}},
    {"TakenGreyed", {{8, 1, 4, 9, 9}}, 0, {true, false, true, true, false, false, false, false}},
    {"MonsterPlayerMaySwitch", {{8, 1, 4, 9, 9}}, 2, {true, false, true, true, false, true, true, true}},
    {"ForbiddenKinds", {{8, 9, 9, 9, 9}, {false, true, false, false}}, 0,
     {true, true, true, true, false, true, false, false}},
    {"AllRandom", {{8, 9, 9, 9, 9}, {true, true, true, true}, true}, 0, {}},
    {"FourSurvivors", {{0, 1, 2, 3, 8}}, 4, {false, false, false, false, true, true, true, true}},
    {"InGameDeadAndComputersMonster", {{0, 8, 9, 9, 9}, {true, true, true, true}, false, true, {2}, 6}, 1,
     {false, true, false, true, false, false, true, false}},
    {"NoRowNoButtons", {{8, 9, 9, 9, 9}}, 7, {}},
};

// arrange writes into the shared GameSettings instance, which outlives each test. TearDown
// restores the defaults so that one case's allowed kinds or all-random mode cannot leak into the
// next.
class RulesTest : public ::testing::Test
{
protected:
    void TearDown() override { settings->resetDefaults(); }

    FiveRows rows;
    boost::shared_ptr<tolvek::GameSettings> settings = tolvek::GameSettings::getInstance();
};

class VerdictTest : public RulesTest, public ::testing::WithParamInterface<Verdict>
{
};

TEST_P(VerdictTest, TheHostGrantsOnlyWhatTheRulesAllow)
{
    const Verdict& verdict = GetParam();
    arrange(rows, *settings, verdict.game);
    // The in-game flag comes from the case itself, so the same row layout can be judged both in
    // the lobby and on a loaded stage.
    EXPECT_EQ(tolvek::grantsCharacter(*rows.players, *settings, verdict.requester, verdict.code, verdict.game.inGame),
              verdict.granted);
}

INSTANTIATE_TEST_SUITE_P(Requests, VerdictTest, ::testing::ValuesIn(VERDICTS),
                         [](const ::testing::TestParamInfo<Verdict>& info) { return info.param.name; });

class ButtonsTest : public RulesTest, public ::testing::WithParamInterface<Buttons>
{
};

TEST_P(ButtonsTest, EnablesWhatThePlayerMayStillTake)
{
    const Buttons& buttons = GetParam();
    arrange(rows, *settings, buttons.game);
    tolvek::CharacterButtonStates expected;
    // The eight flags are copied into the rules' own button-state type, so EXPECT_EQ compares
    // values of the same type.
    std::copy(buttons.enabled.begin(), buttons.enabled.end(), expected.begin());
    EXPECT_EQ(tolvek::enabledCharacterButtons(*rows.players, *settings, buttons.local, buttons.game.inGame), expected);
}

INSTANTIATE_TEST_SUITE_P(Players, ButtonsTest, ::testing::ValuesIn(BUTTONS),
                         [](const ::testing::TestParamInfo<Buttons>& info) { return info.param.name; });

// Stands in for the running stage. A code counts as in the game when it is in either the living or
// the dead set. Creation calls are recorded as readable strings, so a test can check exactly what
// was spawned and where.
class FakeGameState : public tolvek::SelectionGameState
{
public:
    bool isCharacterInGame(int code) const override { return living.count(code) || dead.count(code); }
    bool isCharacterDead(int code) const override { return dead.count(code) > 0; }
    void takeOverMonster() override { created.push_back("monster"); }
    void createLocalSurvivor(int code, int slot) override
    {
        created.push_back("survivor " + std::to_string(code) + " at " + std::to_string(slot));
    }

    std::set<int> living;
    std::set<int> dead;
    std::vector<std::string> created;
};

// Builds the real selection handler on both loaded layouts. The outbox wraps a client that is
// never connected, and SentLog watches the outbox, so every outgoing record can be inspected by
// route and label instead of leaving the process.
class CharacterSelectionWindowTest : public fixtures::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        lobbyLayout = guiSystem->loadLayout("Lobby.layout");
        selectionLayout = guiSystem->loadLayout("_CharacterSelection.layout");
        client = boost::make_shared<tolvek_network::TolvekClient>(
            boost::make_shared<game_network::UdpPunchThroughClient>());
        outbox = boost::make_shared<tolvek::SessionOutbox>(client);
        sent.watch(*outbox);
        gameState = boost::make_shared<FakeGameState>();
        profile = boost::make_shared<tolvek::PlayerProfile>();
        profile->userName = "Anna";
        sound = boost::make_shared<harness::FakeSound>();
        rows.reset(new FiveRows());
        tolvek::CharacterSelectionWindowHandler::Parts parts{lobbyLayout, selectionLayout, outbox, gameState, profile,
                                                              sound};
        window = boost::make_shared<tolvek::CharacterSelectionWindowHandler>(parts);
        // The sink captures this. TearDown clears it first, so no later message can reach a
        // destroyed fixture.
        tolvek::setMessageSink([this](const std::string& text) { messages.push_back(text); });
    }

    void TearDown() override
    {
        tolvek::setMessageSink(tolvek::MessageSink());
        // The handler is released before the rows double and before the settings reset, so it is
        // gone before what it reads is torn down.
        window.reset();
        rows.reset();
        tolvek::GameSettings::getInstance()->resetDefaults();
        GuiFixture::TearDown();
    }

    // Registers peers 1 and 2 at ports 40001 and 40002, the same 40000-plus-player scheme that
    // from() and arrive() use. The HostInfo master packet is what tells the window that this copy
    // is now the host.
    void becomeHost()
    {
        session_harness::host(*client, {{1, 40001}, {2, 40002}});
        window->onMasterPacket(tcp(boost::make_shared<tolvek_network::HostInfo>()));
    }
    tolvek_network::Sender from(int player)
    {
        tolvek_network::Sender sender;
        sender.playerId = player;
        sender.address = address(40000 + player);
        // On the host, peer packets are not from the host. On a client, a packet counts as the
        // host's.
        sender.fromHost = !client->isHost();
        return sender;
    }
    template <class T>
    void arrive(boost::shared_ptr<T> record, int player)
    {
        window->onPeerPacket(udp(record, address(40000 + player)), from(player));
    }
    // Reads the enabled state directly from the loaded layout, so a check sees what the player
    // would see.
    bool enabled(const std::string& name) { return selectionLayout->findWidget(name)->getEnabled(); }

    boost::shared_ptr<gui::GuiLayout> lobbyLayout;
    boost::shared_ptr<gui::GuiLayout> selectionLayout;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<tolvek::SessionOutbox> outbox;
    SentLog sent;
    boost::shared_ptr<FakeGameState> gameState;
    boost::shared_ptr<tolvek::PlayerProfile> profile;
    boost::shared_ptr<harness::FakeSound> sound;
    std::unique_ptr<FiveRows> rows;
    boost::shared_ptr<tolvek::CharacterSelectionWindowHandler> window;
    std::vector<std::string> messages;
};

} // namespace

TEST_F(CharacterSelectionWindowTest, TheHostNamesAGreetedRowByItsSenderAndTellsEverybody)
{
    // Hosting alone puts the local player in row 0, marked as host and on random.
    becomeHost();
    EXPECT_EQ(rows->players->players[0]->name, "Anna (Host)");
    EXPECT_EQ(rows->code(0), 8);
    // The greeting names row 4; the game client admitted its sender as player 2.
    arrive(boost::make_shared<tolvek::Greetings>("Bo", 4), 2);
    EXPECT_EQ(rows->players->players[2]->name, "Bo");
    EXPECT_EQ(rows->code(2), 8);
    EXPECT_EQ(rows->players->players[4]->name, "");
    // The connection is announced once by sound, once by message, and with two records broadcast
    // to every player.
    EXPECT_EQ(sound->plays, 1);
    EXPECT_EQ(messages, std::vector<std::string>{"Player Bo connected!"});
    EXPECT_EQ(sent.labels(tolvek::Route::ALL), (std::vector<int>{0, 1}));
}

TEST_F(CharacterSelectionWindowTest, TheHostDecidesRequestsByTheirSenderAndTellsEverybodyReliably)
{
    // Rows 1 and 2 are filled by hand, so the requests below come from players who already have
    // rows.
    becomeHost();
    rows->set(1, "Bo", 8);
    rows->set(2, "Cy", 8);
    // Player 2 asks in player 1's name: the host changes player 2's row.
    arrive(boost::make_shared<tolvek::CharSelectionRequest>(tolvek::SURVIVOR_1, 1), 2);
    // The request's playerId of 1 is ignored; only the sender's row changes. The change is
    // broadcast reliably, and Char1 greys out for everyone because row 2 now holds survivor 1.
    EXPECT_EQ(rows->code(1), 8);
    EXPECT_EQ(rows->code(2), 1);
    ASSERT_FALSE(sent.messages.empty());
    EXPECT_TRUE(sent.messages.back().reliable);
    EXPECT_FALSE(enabled("Char1Button"));
    // The same character for player 1 is refused without a word.
    sent.messages.clear();
    arrive(boost::make_shared<tolvek::CharSelectionRequest>(tolvek::SURVIVOR_1, 1), 1);
    EXPECT_EQ(rows->code(1), 8);
    EXPECT_TRUE(sent.messages.empty());
}

// In a game a refused joiner would wait unplaced without a word: the host
// sends it the list and the settings, which reopen its choice.
TEST_F(CharacterSelectionWindowTest, InAGameTheHostAsksARefusedJoinerAgain)
{
    becomeHost();
    rows->set(1, "Bo", 8);
    rows->set(2, "Cy", 8);
    // Setting a stage monster and loading the stage puts the window under the in-game rules, where
    // a survivor pick also places the player.
    rows->players->monsterType = tolvek::SPECTRUM;
    window->onStageLoaded();
    arrive(boost::make_shared<tolvek::CharSelectionRequest>(tolvek::SURVIVOR_1, 2), 2);
    ASSERT_EQ(rows->code(2), 1);
    sent.messages.clear();
    arrive(boost::make_shared<tolvek::CharSelectionRequest>(tolvek::SURVIVOR_1, 1), 1);
    EXPECT_EQ(rows->code(1), 8);
    // The refused requester alone gets the player list followed by the settings, and nothing is
    // broadcast.
    EXPECT_EQ(sent.labels(tolvek::Route::REPLY),
              (std::vector<int>{tolvek::PlayersState::LABEL, tolvek::GameSettings::LABEL}));
    EXPECT_TRUE(sent.labels(tolvek::Route::ALL).empty());
    // A placed player asking for more gets no answer.
    sent.messages.clear();
    arrive(boost::make_shared<tolvek::CharSelectionRequest>(tolvek::SURVIVOR_3, 2), 2);
    EXPECT_TRUE(sent.messages.empty());
    window->onStageUnloaded();
}

TEST_F(CharacterSelectionWindowTest, TheHostSwitchingFromAMonsterFreesEveryAllowedKind)
{
    becomeHost();
    window->onCharacterButtonClick(selectionLayout->findWidget("Monster2Button"));
    EXPECT_EQ(rows->code(0), 6);
    // The click has changed the row, but the monster button is checked only after an explicit
    // refresh. While the host holds kind 6, its own button is off.
    window->refreshButtons();
    EXPECT_FALSE(enabled("Monster2Button"));
    window->onCharacterButtonClick(selectionLayout->findWidget("Char0Button"));
    EXPECT_EQ(rows->code(0), 0);
    // Once the host is a survivor, no monster is held, so every kind the default settings allow
    // comes back.
    for (const char* name : {"Monster0Button", "Monster1Button", "Monster2Button", "Monster3Button"})
        EXPECT_TRUE(enabled(name)) << name;
    EXPECT_FALSE(enabled("Char0Button"));
}

TEST_F(CharacterSelectionWindowTest, AClientAsksTheHostAndItsRowWaitsForTheList)
{
    session_harness::join(*client, 1, 40000);
    rows->set(1, "Bo", 8);
    window->onCharacterButtonClick(selectionLayout->findWidget("Char1Button"));
    // The client does not apply its own choice. Its row stays on random until the host's list
    // arrives. The single request goes to the host with label 3 and names the client's own player
    // id.
    EXPECT_EQ(rows->code(1), 8);
    ASSERT_EQ(sent.labels(tolvek::Route::HOST), std::vector<int>{3});
    auto request = sent.last<tolvek::CharSelectionRequest>();
    EXPECT_EQ(request->character, tolvek::SURVIVOR_1);
    EXPECT_EQ(request->playerId, 1);
}

TEST_F(CharacterSelectionWindowTest, SettingsTurnPlayersRandomOnEveryCopyWithoutSending)
{
    becomeHost();
    rows->set(1, "Bo", 6);
    rows->set(2, "Cy", 1);
    boost::shared_ptr<tolvek::GameSettings> settings = tolvek::GameSettings::getInstance();
    // The third kind, code 6, is forbidden. Row 1 held 6 and so falls back to random, while row
    // 2's survivor 1 stays.
    settings->allowedMonsters = {true, true, false, true};
    window->onSettingsChanged();
    EXPECT_EQ(rows->code(1), 8);
    EXPECT_EQ(rows->code(2), 1);
    // All-random mode then sends the survivor to random too and greys the survivor buttons. Each
    // copy applies settings itself, so nothing is sent.
    settings->characterSelectionMode = tolvek::ALL_RANDOM;
    window->onSettingsChanged();
    EXPECT_EQ(rows->code(2), 8);
    EXPECT_FALSE(enabled("Char0Button"));
    EXPECT_TRUE(sent.messages.empty());
}

TEST_F(CharacterSelectionWindowTest, ALeavingPlayerFreesItsRowAndTheHostSendsTheList)
{
    becomeHost();
    rows->set(1, "Bo", 2);
    window->refreshButtons();
    EXPECT_FALSE(enabled("Char2Button"));
    // The departure arrives from the master server, not from a peer. The row is emptied to the
    // free code, survivor 2 is released, and the host broadcasts the list.
    window->onMasterPacket(tcp(boost::make_shared<tolvek_network::RemovePlayer>(1)));
    EXPECT_EQ(rows->players->players[1]->name, "");
    EXPECT_EQ(rows->code(1), 9);
    EXPECT_TRUE(enabled("Char2Button"));
    EXPECT_EQ(sent.labels(tolvek::Route::ALL), std::vector<int>{1});
}

TEST_F(CharacterSelectionWindowTest, TheUnloadedStageSendsEveryPresentPlayerRandomReliably)
{
    becomeHost();
    window->onStageLoaded();
    rows->set(1, "Bo", 2);
    rows->players->deadSurvivors.push_back(tolvek::SURVIVOR_1);
    // Only occupied rows go back to random. Free row 2 keeps code 9, the dead list is emptied, and
    // the list is broadcast reliably.
    window->onStageUnloaded();
    EXPECT_EQ(rows->code(0), 8);
    EXPECT_EQ(rows->code(1), 8);
    EXPECT_EQ(rows->code(2), 9);
    EXPECT_TRUE(rows->players->deadSurvivors.empty());
    ASSERT_EQ(sent.labels(tolvek::Route::ALL), std::vector<int>{1});
    EXPECT_TRUE(sent.messages.back().reliable);
}

TEST_F(CharacterSelectionWindowTest, ALateJoinerMustChooseAndGetsItsSurvivorOnceGranted)
{
    session_harness::join(*client, 1, 40000);
    rows->set(0, "Host", 0);
    rows->set(1, "Bo", 8);
    rows->players->monsterType = tolvek::SPECTRUM;
    window->onStageLoaded();
    // On a loaded stage, a joiner still on random is shown the choice with Cancel disabled, so it
    // must pick.
    window->onSettingsChanged();
    EXPECT_TRUE(selectionLayout->isVisible());
    EXPECT_FALSE(enabled("CancelButton"));

    auto granted = boost::make_shared<tolvek::PlayersState>();
    // The list fills all five rows so that every index the window reads exists. The host's grant
    // then places Bo as survivor 2 at spawn slot 1.
    for (int row = 0; row < 5; ++row)
        granted->addPlayer(boost::make_shared<tolvek::PlayerInfo>());
    granted->players[0]->name = "Host";
    granted->players[0]->character = tolvek::SURVIVOR_0;
    granted->players[1]->name = "Bo";
    granted->players[1]->character = tolvek::SURVIVOR_2;
    granted->players[1]->spawnSlot = 1;
    granted->monsterType = tolvek::SPECTRUM;
    // The list comes from player 0, the host, and the window creates the local survivor from it.
    arrive(granted, 0);
    EXPECT_EQ(gameState->created, std::vector<std::string>{"survivor 2 at 1"});
    // A list that still names a living survivor of that code creates nothing more.
    gameState->living.insert(2);
    arrive(granted, 0);
    EXPECT_EQ(gameState->created.size(), 1u);

    // Returning to the title frees Bo's row and makes Cancel usable again.
    window->onTitleShown();
    EXPECT_EQ(rows->code(1), 9);
    EXPECT_TRUE(enabled("CancelButton"));
}

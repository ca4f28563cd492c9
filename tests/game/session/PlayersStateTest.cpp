/*
 * Tests PlayersState on rows built by the lobby doubles, with draws taken from a ScriptedRandom
 * whose script and recorded ranges the tests compare after each call. Parameterised cases cover
 * the host's start of a game (random characters resolved, then spawn slots) and the character a
 * joiner gets. Single tests cover the failure when no monster is allowed, widget refreshes, row
 * lookups and their error texts, which characters count as taken, dead survivors, reset, and a
 * joiner's spawn slot. Every case with draws checks both the outcome and the exact ranges asked
 * for.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LobbyDoubles.h"
#include "engine/network/network/AsioUdpAddress.h"
#include "game/protocol/GameSettings.h"

using tolvek::CharacterType;
using tolvek::GameSettings;
using tolvek::PlayerInfo;
using tolvek::PlayersState;
using Ints = std::vector<int>;
using Texts = std::vector<std::string>;

namespace players_state_test
{

using namespace lobby_doubles;

// Turns a plain number from the tables into a CharacterType.
CharacterType type(int value)
{
    return static_cast<CharacterType>(value);
}

// Settings with only allowedMonsters set. The scenarios' results show that entry i allows
// character 4 + i: in the first scenario, a draw of 2 among all four gives 6.
boost::shared_ptr<GameSettings> allowing(const std::vector<bool>& monsters)
{
    auto settings = boost::make_shared<GameSettings>();
    settings->allowedMonsters = monsters;
    return settings;
}

const std::vector<bool> ALL_MONSTERS = {true, true, true, true};
const std::vector<bool> ONLY_STATUE = {false, false, false, true};

// The host's start of a game: characters resolved with a scripted source, then the slots.
struct Scenario
{
    const char* name;
    Ints characters;
    std::vector<bool> allowedMonsters;
    // The values the scripted source hands out, in order; the test expects all of them used.
    Ints script;
    Ints resolved;
    int monsterType;
    // The spawn slot expected for each row once assignSpawnSlots has run.
    Ints slots;
    Texts ranges; // every draw asked for, in order
};

// Names the case in test output instead of printing its bytes.
void PrintTo(const Scenario& scenario, std::ostream* out)
{
    *out << scenario.name;
}

// Across the cases the draws run in one order. First a monster is drawn among the allowed ones,
// then the row that plays it among the random rows, then a survivor for each remaining random row
// among those not yet taken. Any choice with one option draws nothing. In five randoms, 0 of 0-3
// gives monster 4 and 3 of 0-4 gives it to row 3; then 2, 0 and 1 give survivors 2, 0 and 3, and
// row 4 takes the last one, 1.
const Scenario SCENARIOS[] = {
    // The Berserker is drawn, row 2 plays it, row 1 takes survivor 1 of 1, 2, 3.
    {"one survivor and two randoms", {0, 8, 8, 9, 9}, ALL_MONSTERS, {2, 1, 0},
     {0, 1, 6, 9, 9}, 6, {0, 1, 4, 0, 0}, {"0-3", "0-1", "0-2"}},
    {"five randoms", {8, 8, 8, 8, 8}, ALL_MONSTERS, {0, 3, 2, 0, 1},
     {2, 0, 3, 4, 1}, 4, {0, 1, 2, 4, 3}, {"0-3", "0-4", "0-3", "0-2", "0-1"}},
    {"a monster row is kept without a draw", {4, 8, 9, 9, 9}, ALL_MONSTERS, {3},
     {4, 3, 9, 9, 9}, 4, {4, 0, 0, 0, 0}, {"0-3"}},
    {"only the Statue, nobody random: the computer plays it", {0, 9, 9, 9, 9}, ONLY_STATUE, {},
     {0, 9, 9, 9, 9}, 7, {0, 0, 0, 0, 0}, {}},
    {"only the Statue, two randoms", {8, 8, 9, 9, 9}, ONLY_STATUE, {0, 1},
     {7, 1, 9, 9, 9}, 7, {4, 0, 0, 0, 0}, {"0-1", "0-3"}},
    {"the one random among four survivors plays the monster", {0, 1, 2, 3, 8}, ALL_MONSTERS, {1},
     {0, 1, 2, 3, 5}, 5, {0, 1, 2, 3, 4}, {"0-3"}},
    {"the Blind and the Statue allowed", {9, 8, 3, 9, 9}, {false, true, false, true}, {1},
     {9, 7, 3, 9, 9}, 7, {0, 4, 0, 0, 0}, {"0-1"}},
};

class StartOfGameTest : public ::testing::TestWithParam<Scenario>
{
};


TEST_P(StartOfGameTest, ResolvesTheCharactersThenTheSlots)
{
    const Scenario& scenario = GetParam();
    boost::shared_ptr<PlayersState> players = listOf(scenario.characters);
    auto random = boost::make_shared<ScriptedRandom>(scenario.script);
    useScript(*players, random);

    players->resolveRandomCharacters(*allowing(scenario.allowedMonsters));
    players->assignSpawnSlots();

    EXPECT_EQ(charactersOf(*players), scenario.resolved);
    EXPECT_EQ(players->monsterType, scenario.monsterType);
    // The expected slots give the survivor rows 0, 1, 2 and so on in row order, the monster row 4,
    // and every other row 0.
    EXPECT_EQ(slotsOf(*players), scenario.slots);
    EXPECT_EQ(random->ranges, scenario.ranges);
    // Every scripted value must have been drawn, so a missing draw fails here and an extra one
    // fails the ranges check.
    EXPECT_TRUE(random->script.empty());
}

INSTANTIATE_TEST_SUITE_P(Scenarios, StartOfGameTest, ::testing::ValuesIn(SCENARIOS));

TEST(PlayersStateTest, WithNoMonsterAllowedTheStartFailsAndChangesNothing)
{
    boost::shared_ptr<PlayersState> players = listOf({0, 8, 8, 9, 9});
    auto random = boost::make_shared<ScriptedRandom>(Ints{});
    useScript(*players, random);

    try
    {
        players->resolveRandomCharacters(*allowing({false, false, false, false}));
        FAIL() << "no error";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "At least one monster should be allowed to be played with. Error while solving "
                                   "random characters.");
    }
    // The failed start leaves every row and monsterType as they were and asks for no draw.
    EXPECT_EQ(charactersOf(*players), (Ints{0, 8, 8, 9, 9}));
    EXPECT_EQ(players->monsterType, tolvek::NO_CHARACTER);
    EXPECT_TRUE(random->ranges.empty());
}

TEST(PlayersStateTest, ResolvedRowsRefreshWhatTheLobbyShows)
{
    std::vector<boost::shared_ptr<CountingWidgets>> widgets;
    boost::shared_ptr<PlayersState> players = listOf({0, 8, 8, 9, 9}, &widgets);
    useScript(*players, boost::make_shared<ScriptedRandom>(Ints{0, 0, 0}));
    players->resolveRandomCharacters(*allowing(ALL_MONSTERS));
    std::vector<int> refreshes;
    for (const auto& shown : widgets)
        refreshes.push_back(shown->refreshes);
    // Only the two rows that were resolved refresh, once each; the other rows are not refreshed.
    EXPECT_EQ(refreshes, (Ints{0, 1, 1, 0, 0}));
}

TEST(PlayersStateTest, GetPlayerOutsideTheRowsIsEmpty)
{
    boost::shared_ptr<PlayersState> players = listOf({0, 1, 2, 3, 4});
    // Indices outside 0 to ROWS - 1 give an empty pointer rather than an error.
    EXPECT_FALSE(players->getPlayer(-1));
    EXPECT_FALSE(players->getPlayer(5));
    for (int index = 0; index < PlayersState::ROWS; ++index)
        EXPECT_EQ(players->getPlayer(index), players->players[index]);
}

TEST(PlayersStateTest, LookupsThatFindNobodyListEveryRow)
{
    boost::shared_ptr<PlayersState> players = listOf({0, 8, 9, 9, 3});
    players->players[0]->name = "ana";
    players->players[4]->name = "bo";
    // Each error text lists every row as "Player <name>, Char = <code>", one per line in row
    // order.
    const std::string rows = "Player ana, Char = 0\nPlayer , Char = 8\nPlayer , Char = 9\nPlayer , Char = 9\n"
                             "Player bo, Char = 3\n";
    auto message = [](auto lookup) {
        try
        {
            lookup();
        }
        catch (const std::runtime_error& error)
        {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    // No row holds a monster character or survivor 2, so each lookup throws with the full status
    // and changes no row.
    EXPECT_FALSE(players->hasMonsterPlayer());
    EXPECT_EQ(message([&] { players->getMonsterPlayer(); }), "Monster player not found! Status:\n" + rows);
    EXPECT_EQ(message([&] { players->getMonsterPlayerIndex(); }), "Monster player not found! Status:\n" + rows);
    EXPECT_FALSE(players->isCharacterTaken(tolvek::SURVIVOR_2));
    EXPECT_EQ(message([&] { players->getPlayerByCharacterType(tolvek::SURVIVOR_2); }),
              "Player with character code 2 not found! Status:\n" + rows);
    EXPECT_EQ(charactersOf(*players), (Ints{0, 8, 9, 9, 3}));
}

TEST(PlayersStateTest, LookupsFindTheFirstMatchingRow)
{
    boost::shared_ptr<PlayersState> players = listOf({0, 9, 6, 3, 9});
    EXPECT_TRUE(players->hasMonsterPlayer());
    // Row 2 holds 6, the only monster, and row 3 holds survivor 3.
    EXPECT_EQ(players->getMonsterPlayerIndex(), 2u);
    EXPECT_EQ(players->getMonsterPlayer(), players->players[2]);
    EXPECT_EQ(players->getPlayerByCharacterType(tolvek::SURVIVOR_3), players->players[3]);
    EXPECT_EQ(players->countHumanPlayers(), 2);
}

TEST(PlayersStateTest, AnyMonsterKindIsTakenOnceOneIsPlayed)
{
    boost::shared_ptr<PlayersState> players = listOf({1, 5, 9, 9, 9});
    // Row 0 plays 1 and row 1 plays 5, so 1 is taken, 0, 2 and 3 are free, and every monster
    // character from 4 to 7 counts as taken.
    const std::vector<bool> expected = {false, true, false, false, true, true, true, true};
    for (int character = 0; character < 8; ++character)
        EXPECT_EQ(players->isCharacterTaken(type(character)), expected[character]) << character;
    // With no monster played, the Statue is free.
    EXPECT_FALSE(listOf({1, 9, 9, 9, 9})->isCharacterTaken(tolvek::STATUE));
}

TEST(PlayersStateTest, DeadSurvivorsAreFoundWhereverTheyStand)
{
    PlayersState players;
    // The dead survivors are found in any order.
    players.deadSurvivors = {tolvek::SURVIVOR_3, tolvek::SURVIVOR_0, tolvek::SURVIVOR_2};
    EXPECT_TRUE(players.isDeadSurvivor(tolvek::SURVIVOR_3));
    EXPECT_TRUE(players.isDeadSurvivor(tolvek::SURVIVOR_0));
    EXPECT_TRUE(players.isDeadSurvivor(tolvek::SURVIVOR_2));
    EXPECT_FALSE(players.isDeadSurvivor(tolvek::SURVIVOR_1));
}

TEST(PlayersStateTest, ResetFreesEveryRowAndForgetsTheGameButNotTheLives)
{
    std::vector<boost::shared_ptr<CountingWidgets>> widgets;
    boost::shared_ptr<PlayersState> players = listOf({0, 4, 8, 9, 2}, &widgets);
    for (const auto& row : players->players)
    {
        row->name = "someone";
        row->spawnSlot = 3;
        // Each row gets a name, a slot and an address, so the reset is seen clearing them.
        row->setAddress(boost::make_shared<network::AsioUdpAddress>("127.0.0.1", 40000));
    }
    players->deadSurvivors = {tolvek::SURVIVOR_2};
    players->monsterType = tolvek::SPECTRUM;
    players->livesLeft = 3;

    // Every row's name, character, slot and address are cleared and its widget refreshes once.
    // deadSurvivors and monsterType are cleared too, while livesLeft keeps its 3.
    players->resetPlayers();

    for (std::size_t index = 0; index < players->players.size(); ++index)
    {
        const PlayerInfo& row = *players->players[index];
        EXPECT_EQ(row.name, "");
        EXPECT_EQ(row.character, tolvek::NO_CHARACTER);
        EXPECT_EQ(row.spawnSlot, 0);
        EXPECT_FALSE(row.getAddress());
        EXPECT_EQ(widgets[index]->refreshes, 1);
    }
    EXPECT_TRUE(players->deadSurvivors.empty());
    EXPECT_EQ(players->monsterType, tolvek::NO_CHARACTER);
    EXPECT_EQ(players->livesLeft, 3);
}

// A player joining a running game: the character it gets, and the ranges drawn.
struct JoinerCase
{
    const char* name;
    Ints characters; // the joiner's own row is the last
    Ints dead;
    int monsterType;
    Ints script;
    // The joiner's character after the choice; a joiner with nothing left keeps its 8.
    int expected;
    Texts ranges;
};

void PrintTo(const JoinerCase& joiner, std::ostream* out)
{
    *out << joiner.name;
}

// A joiner gets the monster type when no row plays it. Otherwise it gets a survivor that is
// neither played nor dead, drawn only when more than one is left. In the first case 0 is played
// and 1 is dead, leaving 2 and 3, and a draw of 1 in 0-1 gives 3.
const JoinerCase JOINERS[] = {
    {"a survivor not played and not dead", {4, 0, 9, 9, 8}, {1}, 4, {1}, 3, {"0-1"}},
    {"the one survivor left, without a draw", {4, 0, 1, 9, 8}, {3}, 4, {}, 2, {}},
    {"nothing left keeps its character", {4, 0, 1, 2, 8}, {3}, 4, {}, 8, {}},
    {"the monster when nobody plays it", {0, 1, 9, 9, 8}, {}, 6, {}, 6, {}},
};

class JoinerTest : public ::testing::TestWithParam<JoinerCase>
{
};

TEST_P(JoinerTest, GetsACharacterNobodyHas)
{
    const JoinerCase& joiner = GetParam();
    boost::shared_ptr<PlayersState> players = listOf(joiner.characters);
    for (int dead : joiner.dead)
        players->deadSurvivors.push_back(type(dead));
    players->monsterType = type(joiner.monsterType);
    auto random = boost::make_shared<ScriptedRandom>(joiner.script);
    useScript(*players, random);

    players->chooseCharacterForJoiner(players->players.back());

    EXPECT_EQ(players->players.back()->character, joiner.expected);
    EXPECT_EQ(random->ranges, joiner.ranges);
    EXPECT_TRUE(random->script.empty());
}

INSTANTIATE_TEST_SUITE_P(Joiners, JoinerTest, ::testing::ValuesIn(JOINERS));

TEST(PlayersStateTest, AJoinerBesideSurvivorsOnSlotsZeroToTwoSpawnsOnThree)
{
    // Survivors 0 to 2 stand on slots 0 to 2 and monster 6 on slot 4, so slot 3 is the first free
    // one for survivor 3.
    boost::shared_ptr<PlayersState> players = listOf({0, 1, 2, 6, 3});
    players->players[0]->spawnSlot = 0;
    players->players[1]->spawnSlot = 1;
    players->players[2]->spawnSlot = 2;
    players->players[3]->spawnSlot = 4;
    // The joiner's reset row still says slot 0.
    players->assignSpawnSlotForJoiner(players->players[4]);
    EXPECT_EQ(players->players[4]->spawnSlot, 3);
}

TEST(PlayersStateTest, AJoinerTakesTheFirstFreeSlotOrTheMonstersOwn)
{
    boost::shared_ptr<PlayersState> players = listOf({0, 2, 9, 9, 1});
    players->players[0]->spawnSlot = 2;
    players->players[1]->spawnSlot = 0;
    // Slots 2 and 0 are taken, so survivor 1 gets the first free slot, 1.
    players->assignSpawnSlotForJoiner(players->players[4]);
    EXPECT_EQ(players->players[4]->spawnSlot, 1);

    players->players[4]->character = tolvek::BLIND;
    // Once the joiner plays the Blind, a monster, it goes to slot 4 even though lower slots are
    // free.
    players->assignSpawnSlotForJoiner(players->players[4]);
    EXPECT_EQ(players->players[4]->spawnSlot, 4);
}

} // namespace players_state_test

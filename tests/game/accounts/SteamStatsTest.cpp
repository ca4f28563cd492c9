// The statistics and achievements that the end of a game and a kill award,
// stored by the local Steam stand-in and read back from its file.

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/accounts/EndOfGameAchievements.h"
#include "game/accounts/HeldSteam.h"
#include "game/accounts/SteamStats.h"
#include "game/session/SteamStatNames.h"

namespace
{

using held_steam::HeldSteam;
using namespace tolvek;

// Sets only the stage, the local character and two survivor players; every other field keeps
// EndOfGame's defaults.
EndOfGame game(const std::string& stage, CharacterType local)
{
    EndOfGame facts;
    facts.stageName = stage;
    facts.localCharacter = local;
    facts.survivorPlayers = 2;
    return facts;
}

// An escape on "Factory" with the local player as SURVIVOR_0; lives default to -1.
EndOfGame escape(int survivors, std::vector<CharacterType> dead, GameModeKind mode = NORMAL_MODE, int lives = -1)
{
    EndOfGame facts = game("Factory", SURVIVOR_0);
    facts.survivorPlayers = survivors;
    facts.deadSurvivors = dead;
    facts.gameMode = mode;
    facts.livesLeft = lives;
    return facts;
}

// wins is how many times the same facts are awarded; stats maps a statistic to its expected stored
// value; achieved lists exactly which watched achievements must end up set.
struct EndCase
{
    const char* name;
    EndOfGame facts;
    GameResult result;
    int wins;
    std::map<std::string, int> stats;
    std::set<std::string> achieved;
};

void PrintTo(const EndCase& c, std::ostream* out)
{
    *out << c.name;
}

// Every row checks all of these names, so an achievement missing from a row's set must stay unset;
// "Fallen" is never expected.
const std::set<std::string> WATCHED = {"Factory",         "Black_Lake_Woods", "Lurker",    "Phantom",
                                       "Mary",            "Fallen",           "life_zero", "last_man_standing",
                                       "no_man_stands_alone"};

class EndOfGameAwardsTest : public ::testing::TestWithParam<EndCase>
{
};

TEST_P(EndOfGameAwardsTest, StoresTheRowsStatisticsAndOnlyItsAchievements)
{
    const EndCase& c = GetParam();
    HeldSteam steam;
    // Registering the names and delivering the answer must come before any award, or nothing is
    // written.
    steam.ready();
    for (int win = 0; win < c.wins; ++win)
        awardEndOfGameAchievements(*steam.system, c.facts, c.result);
    for (const auto& stat : c.stats)
        EXPECT_EQ(stat.second, steam.stat(stat.first)) << stat.first;
    for (const std::string& name : WATCHED)
        EXPECT_EQ(c.achieved.count(name) == 1, steam.achieved(name)) << name;
}

// Two wins on "Factory" count one stage, while "Black_Lake_Woods" has no stage achievement and
// counts both wins. A monster win gives its character's achievement, and STATUE gives none.
// no_man_stands_alone needs four survivors all alive. last_man_standing needs three dead with the
// local player alive. life_zero follows from one life left in either mode, and life mode gives no
// team achievement.
const EndCase END_CASES[] = {
    {"TwoWinsOnOneStageCountOneStage", escape(2, {}), SURVIVORS_ESCAPED, 2, {{"games_won", 2}, {"stages_won", 1}},
     {"Factory"}},
    {"AStageWithoutAchievementCountsEveryWin", game("Black_Lake_Woods", SURVIVOR_1), SURVIVORS_ESCAPED, 2,
     {{"games_won", 2}, {"stages_won", 2}}, {}},
    {"SpectrumWin", game("Factory", SPECTRUM), MONSTER_WON, 1, {{"games_won", 1}}, {"Factory", "Lurker"}},
    {"BlindWin", game("Factory", BLIND), MONSTER_WON, 1, {{"games_won", 1}}, {"Factory", "Phantom"}},
    {"BerserkerWin", game("Factory", BERSERKER), MONSTER_WON, 1, {{"games_won", 1}}, {"Factory", "Mary"}},
    {"StatueWinHasNoMonsterAchievement", game("Factory", STATUE), MONSTER_WON, 1,
     {{"games_won", 1}, {"stages_won", 1}}, {"Factory"}},
    {"FourSurvivorsAllAlive", escape(4, {}), SURVIVORS_ESCAPED, 1, {}, {"Factory", "no_man_stands_alone"}},
    {"ThreeDeadAndTheLocalAlive", escape(4, {SURVIVOR_1, SURVIVOR_2, SURVIVOR_3}), SURVIVORS_ESCAPED, 1, {},
     {"Factory", "last_man_standing"}},
    {"ThreeDeadAndTheLocalAmongThem", escape(4, {SURVIVOR_0, SURVIVOR_2, SURVIVOR_3}), SURVIVORS_ESCAPED, 1, {},
     {"Factory"}},
    {"ThreePlayersAllAlive", escape(3, {}), SURVIVORS_ESCAPED, 1, {}, {"Factory"}},
    {"LifeModeOnItsLastLife", escape(4, {}, LIFE_MODE, 1), SURVIVORS_ESCAPED, 1, {}, {"Factory", "life_zero"}},
    {"LastLifeInNormalMode", escape(2, {}, NORMAL_MODE, 1), SURVIVORS_ESCAPED, 1, {}, {"Factory", "life_zero"}},
    {"LifeModeHasNoTeamAchievements", escape(4, {SURVIVOR_1, SURVIVOR_2, SURVIVOR_3}, LIFE_MODE, 2),
     SURVIVORS_ESCAPED, 1, {}, {"Factory"}},
};

INSTANTIATE_TEST_SUITE_P(Rows, EndOfGameAwardsTest, ::testing::ValuesIn(END_CASES),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

struct KillCase
{
    const char* name;
    // The lines already in the stored stats file before the kills.
    std::string stored;
    std::vector<CharacterType> victims;
    int survivorsKilled;
    int charactersKilled;
    std::set<std::string> achieved;
};

void PrintTo(const KillCase& c, std::ostream* out)
{
    *out << c.name;
}


class KillStatisticsTest : public ::testing::TestWithParam<KillCase>
{
};

TEST_P(KillStatisticsTest, CountsEveryKillAndEachSurvivorsFirstOnce)
{
    const KillCase& c = GetParam();
    // The stored lines are written before the service starts, so ready's answer reads them as the
    // starting values.
    HeldSteam steam(true, c.stored);
    steam.ready();
    SteamKillStatistics kills(steam.system);
    for (CharacterType victim : c.victims)
        kills.recordKillStats(victim);
    EXPECT_EQ(c.survivorsKilled, steam.stat("survivors_killed"));
    EXPECT_EQ(c.charactersKilled, steam.stat("characters_killed"));
    for (const char* name : {"Mia", "Scott", "Jacob", "John"})
        EXPECT_EQ(c.achieved.count(name) == 1, steam.achieved(name)) << name;
}

// survivors_killed counts every kill, but characters_killed grows only when a victim's achievement
// is newly set. Traced: "Mia" twice gives 2 and 1. With 5, 1 and Scott already stored, killing
// Scott and Jacob gives 7 and 2.
const KillCase KILL_CASES[] = {
    {"MiaTwice", "", {SURVIVOR_0, SURVIVOR_0}, 2, 1, {"Mia"}},
    {"EverySurvivor", "", {SURVIVOR_3, SURVIVOR_1, SURVIVOR_2, SURVIVOR_0}, 4, 4, {"Mia", "Scott", "Jacob", "John"}},
    {"AnEarlierGamesVictim", "int survivors_killed 5\nint characters_killed 1\nachievement Scott 1\n",
     {SURVIVOR_1, SURVIVOR_2}, 7, 2, {"Scott", "Jacob"}},
};

INSTANTIATE_TEST_SUITE_P(Rows, KillStatisticsTest, ::testing::ValuesIn(KILL_CASES),
                         [](const ::testing::TestParamInfo<KillCase>& info) { return info.param.name; });

// Every listed name must register, "Fallen" must not, and the counts 8 and 37 pin the list
// lengths.
TEST(SteamStatsTest, EveryNameIsRegisteredAndTheFourthMonsterIsNot)
{
    HeldSteam steam;
    steam.ready();
    for (const char* name : steam_names::ACHIEVEMENTS)
        EXPECT_TRUE(steam.system->setAchievement(name)) << name;
    for (const char* name : steam_names::STATISTICS)
        EXPECT_TRUE(steam.system->setStat(name, 3)) << name;
    EXPECT_FALSE(steam.system->setAchievement("Fallen"));
    EXPECT_EQ(8u, sizeof steam_names::STATISTICS / sizeof steam_names::STATISTICS[0]);
    EXPECT_EQ(37u, sizeof steam_names::ACHIEVEMENTS / sizeof steam_names::ACHIEVEMENTS[0]);
}

TEST(SteamStatsTest, WithoutASteamUserNothingIsWritten)
{
    // With no user, init fails, so nothing is written even after an explicit storeStats.
    HeldSteam steam(false);
    steam.ready();
    awardEndOfGameAchievements(*steam.system, escape(4, {}), SURVIVORS_ESCAPED);
    SteamKillStatistics(steam.system).recordKillStats(SURVIVOR_0);
    steam.system->storeStats();
    EXPECT_FALSE(steam.written());
}

// Steam answers the service's own request before the names are registered:
// that answer read none of them, so nothing may be written until the answer
// to the registration's request has read the stored values.
TEST(SteamStatsTest, AStoredCountGrowsFromItsStoredValueWhenSteamAnsweredBeforeTheNames)
{
    // Traced: the early answer reads nothing, so the first award leaves 57 in the file. The second
    // delivery reads 57 and 3, and the next award stores 58 and 4.
    HeldSteam steam(true, "int games_won 57\nint stages_won 3\n");
    steam.api->deliver();
    registerSteamStats(*steam.system);
    awardEndOfGameAchievements(*steam.system, escape(2, {}), SURVIVORS_ESCAPED);
    EXPECT_EQ(57, steam.stat("games_won"));
    steam.api->deliver();
    awardEndOfGameAchievements(*steam.system, escape(2, {}), SURVIVORS_ESCAPED);
    EXPECT_EQ(58, steam.stat("games_won"));
    EXPECT_EQ(4, steam.stat("stages_won"));
}

} // namespace

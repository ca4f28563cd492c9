/*
 * Turns the summary of a finished game into Steam statistic increments and achievements for the
 * local user. awardEndOfGameAchievements counts the win and the stage first. It then hands a
 * survivors' escape to awardEscape, or gives a winning monster its own achievement.
 */
#include "game/accounts/EndOfGameAchievements.h"

#include <algorithm>

#include "engine/core/steam/SteamSystem.h"
#include "game/accounts/SteamStats.h"
#include "game/rules/EndGameHandler.h"
#include "game/session/SteamStatNames.h"

namespace tolvek
{

namespace
{

// Compared with livesLeft, so the life achievement needs exactly one life left; the uncounted
// value -1 never matches.
const int LAST_LIFE = 1;
const std::size_t ALL_BUT_ONE_DEAD = 3;
const int FULL_TEAM = 4;

void awardStage(steam::SteamSystem& steam, const std::string& stageName)
{
    // A stage without an achievement of its name counts as a new one every time.
    if (steam.isAchievementSet(stageName))
        return;
    addOneTo(steam, steam_names::STAGES_WON);
    steam.setAchievement(stageName);
}

void awardEscape(steam::SteamSystem& steam, const EndOfGame& game)
{
    if (game.livesLeft == LAST_LIFE)
        steam.setAchievement(steam_names::LIFE_ZERO);
    if (game.gameMode != NORMAL_MODE)
        return;
    const auto& dead = game.deadSurvivors;
    // Needs exactly three dead survivors with the local character not among them; three dead and
    // the local survivor alive passes, while two dead fails.
    if (dead.size() == ALL_BUT_ONE_DEAD && std::find(dead.begin(), dead.end(), game.localCharacter) == dead.end())
        steam.setAchievement(steam_names::LAST_MAN_STANDING);
    if (game.survivorPlayers == FULL_TEAM && dead.empty())
        steam.setAchievement(steam_names::NO_MAN_STANDS_ALONE);
}

} // namespace

void awardEndOfGameAchievements(steam::SteamSystem& steam, const EndOfGame& game, GameResult result)
{
    if (!steam.hasUser())
        return;
    addOneTo(steam, steam_names::GAMES_WON);
    awardStage(steam, game.stageName);
    if (result == SURVIVORS_ESCAPED)
        awardEscape(steam, game);
    else if (result == MONSTER_WON && isMonster(game.localCharacter))
        steam.setAchievement(getMonsterName(game.localCharacter));
}

} // namespace tolvek

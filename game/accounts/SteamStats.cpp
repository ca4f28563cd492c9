/*
 * Registers every listed statistic as an integer and every listed achievement with a Steam system,
 * then requests stored values. Also counts kills: each kill adds to one tally, and a victim whose
 * name-achievement is not yet set also adds to the character tally and gets it set.
 */
#include "game/accounts/SteamStats.h"

#include "engine/core/steam/SteamStat.h"
#include "engine/core/steam/SteamSystem.h"
#include "game/characters/CharacterNames.h"
#include "game/session/SteamStatNames.h"

namespace tolvek
{

void registerSteamStats()
{
    registerSteamStats(*steam::SteamSystem::getInstance());
}

void registerSteamStats(steam::SteamSystem& steam)
{
    for (const char* name : steam_names::STATISTICS)
        steam.addStat(name, steam::SteamStat::INT);
    for (const char* name : steam_names::ACHIEVEMENTS)
        steam.addAchievement(name);
    steam.requestStats();
}

void addOneTo(steam::SteamSystem& steam, const std::string& stat)
{
    steam.setStat(stat, steam.getStat(stat) + 1);
}

SteamKillStatistics::SteamKillStatistics(boost::shared_ptr<steam::SteamSystem> steam) : steam(steam)
{
}

void SteamKillStatistics::recordKillStats(CharacterType victim)
{
    addOneTo(*steam, steam_names::SURVIVORS_KILLED);
    const std::string name = getCharacterName(victim);
    // Once a survivor's achievement is set, later kills of that survivor count only toward the
    // overall tally.
    if (steam->isAchievementSet(name))
        return;
    addOneTo(*steam, steam_names::CHARACTERS_KILLED);
    steam->setAchievement(name);
}

} // namespace tolvek

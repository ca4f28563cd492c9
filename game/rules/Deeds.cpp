/*
 * Passes the local player's deeds to the SteamSystem singleton, fetched anew on each call. addOne
 * reads the stat's current value and writes it back plus one.
 */
#include "game/rules/Deeds.h"

#include "engine/core/steam/SteamSystem.h"

namespace tolvek
{

void Deeds::addOne(const std::string& stat)
{
    const boost::shared_ptr<steam::SteamSystem> steam = steam::SteamSystem::getInstance();
    steam->setStat(stat, steam->getStat(stat) + 1);
}

void Deeds::achieve(const std::string& achievement)
{
    steam::SteamSystem::getInstance()->setAchievement(achievement);
}

} // namespace tolvek

/*
 * Defines the start-up hooks declared in the header. Most have empty bodies; the others return
 * fresh objects: NoInsanityReset, NoKillStatistics and a default-built MenuSceneLoader.
 */
#include "app/tolvek/PendingWiring.h"

#include <boost/make_shared.hpp>

#include "game/characters/LoaderServices.h"
#include "game/rules/KillStatistics.h"
#include "game/rules/MenuSceneLoader.h"

namespace tolvek
{

void wireSteamStats() {}

InsanityWiring wireInsanity(const InsanityParts& /*parts*/)
{
    InsanityWiring wiring;
    // The died function is left empty; only the reset is set.
    wiring.reset = boost::make_shared<NoInsanityReset>();
    return wiring;
}

boost::shared_ptr<KillStatistics> wireKillStatistics(boost::shared_ptr<tolvek_network::TolvekClient> /*client*/)
{
    return boost::make_shared<NoKillStatistics>();
}

void wireEndGameScreen(const LateSystemsParts& /*parts*/) {}

void wirePlayersStats(const LateSystemsParts& /*parts*/) {}

void wireAchievements(const LateSystemsParts& /*parts*/) {}

boost::shared_ptr<MenuSceneLoader> loadMenuBackground(boost::shared_ptr<core::Core> /*core*/)
{
    return boost::make_shared<MenuSceneLoader>();
}

} // namespace tolvek

/*
 * Creates the players' list handler and ties it into the running game. It is registered for input
 * in "Ingame" and "Pause", as a client observer, and as a follower of stage loads and unloads. Its
 * facts layer is then installed as the client's session facts.
 */
#include "app/tolvek/PlayersStatsWiring.h"

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

#include "app/tolvek/ObserverPlaces.h"
#include "engine/world/core/Core.h"
#include "game/rules/Stage.h"
#include "game/rules/StageHandler.h"
#include "game/session/TolvekClient.h"
#include "game/ui/PlayersStatsFacts.h"
#include "game/ui/PlayersStatsHandler.h"
#include "game/ui/SessionOutbox.h"

namespace tolvek
{

PlayersStats wirePlayersStats(const PlayersStatsParts& parts)
{
    PlayersStats stats;
    stats.handler = boost::make_shared<PlayersStatsHandler>(*parts.core->getGuiSystem(), parts.kickHandler,
                                                            boost::make_shared<SessionOutbox>(parts.client),
                                                            parts.settings);
    parts.core->addInputHandler(stats.handler, "Ingame");
    parts.core->addInputHandler(stats.handler, "Pause");
    // Its place in the observer order fixes when it receives each tick's messages relative to the
    // other observers.
    parts.client->addObserver(stats.handler, observer_place::PLAYERS_STATS_HANDLER);
    // The stage handler's signals must not keep the list alive.
    boost::weak_ptr<PlayersStatsHandler> weak = stats.handler;
    // The stage handler's slots hold only a weak pointer; once the list is freed, the slots do
    // nothing.
    parts.stageHandler->connectStageLoaded([weak](boost::shared_ptr<Stage>) {
        if (boost::shared_ptr<PlayersStatsHandler> held = weak.lock())
            held->onStageLoaded();
    });
    parts.stageHandler->connectStageUnloaded([weak] {
        if (boost::shared_ptr<PlayersStatsHandler> held = weak.lock())
            held->onStageUnloaded();
    });
    // The new facts wrap the given ones together with the handler, and the client reads through
    // this layer from then on.
    stats.facts = boost::make_shared<PlayersStatsFacts>(parts.facts, stats.handler);
    parts.client->setSessionFacts(stats.facts);
    return stats;
}

} // namespace tolvek

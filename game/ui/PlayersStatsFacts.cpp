/*
 * Answers the pending-ping question from the players' list handler, which is held weakly; once
 * that handler is gone, no measurement counts as pending.
 */
#include "game/ui/PlayersStatsFacts.h"

#include "game/ui/PlayersStatsHandler.h"

namespace tolvek
{

PlayersStatsFacts::PlayersStatsFacts(boost::shared_ptr<const tolvek_network::SessionFacts> below,
                                     boost::weak_ptr<const PlayersStatsHandler> handler)
    : LayeredSessionFacts(below), handler(handler)
{
}

bool PlayersStatsFacts::pingMeasurementPending() const
{
    boost::shared_ptr<const PlayersStatsHandler> held = handler.lock();
    return held && held->measurementPending();
}

} // namespace tolvek

#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "game/session/LayeredSessionFacts.h"

namespace tolvek
{

class PlayersStatsHandler;

// Tells the message rules whether the players' list's ping measurement is
// still under way, so that the host drops requests that would restart it.
class PlayersStatsFacts : public tolvek_network::LayeredSessionFacts
{
public:
    PlayersStatsFacts(boost::shared_ptr<const tolvek_network::SessionFacts> below,
                      boost::weak_ptr<const PlayersStatsHandler> handler);

    bool pingMeasurementPending() const override;

private:
    boost::weak_ptr<const PlayersStatsHandler> handler;
};

} // namespace tolvek

#pragma once

#include <boost/shared_ptr.hpp>

namespace core
{
class Core;
}

namespace tolvek_network
{
class SessionFacts;
class TolvekClient;
} // namespace tolvek_network

namespace tolvek
{

class KickHandler;
class PlayersStatsHandler;
class StageHandler;
class TolvekSave;

// What the players' list is built from.
struct PlayersStatsParts
{
    boost::shared_ptr<core::Core> core;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<StageHandler> stageHandler;
    boost::shared_ptr<TolvekSave> settings;
    // The lobby's kick handler: F1 to F5 kick through it.
    boost::shared_ptr<KickHandler> kickHandler;
    // The facts the message rules read so far.
    boost::shared_ptr<const tolvek_network::SessionFacts> facts;
};

struct PlayersStats
{
    boost::shared_ptr<PlayersStatsHandler> handler;
    // The facts given with the list's measurement layered over them, now the
    // game client's; later layers go over these.
    boost::shared_ptr<const tolvek_network::SessionFacts> facts;
};

// Builds the players' list (it loads "Players.layout" itself) and registers
// it: input handler of "Ingame" and "Pause", observer of the game client, and
// follower of the stage's loads and unloads while it lives.
PlayersStats wirePlayersStats(const PlayersStatsParts& parts);

} // namespace tolvek

/*
 * Implements the teleport network over a weakly held game client. Each call locks the client
 * first. Once the client is gone, isHost reports false and both sends do nothing.
 */
#include "game/characters/berserker/TeleportNetwork.h"

#include <boost/make_shared.hpp>

#include "game/protocol/BerserkerMonsterTeleport.h"
#include "game/protocol/BerserkerMonsterTeleportRequest.h"
#include "game/session/TolvekClient.h"

namespace tolvek
{

ClientTeleportNetwork::ClientTeleportNetwork(boost::shared_ptr<tolvek_network::TolvekClient> client) : client(client)
{
}

bool ClientTeleportNetwork::isHost() const
{
    // lock() yields an empty pointer after the client is destroyed, which makes this copy a
    // non-host.
    const boost::shared_ptr<tolvek_network::TolvekClient> held = client.lock();
    return held && held->isHost();
}

void ClientTeleportNetwork::sendTeleport(boost::shared_ptr<BerserkerMonsterTeleport> message)
{
    // The true flag matches the interface's reliable send to every player.
    if (const boost::shared_ptr<tolvek_network::TolvekClient> held = client.lock())
        held->sendToAll(message, true);
}

void ClientTeleportNetwork::requestTeleport()
{
    if (const boost::shared_ptr<tolvek_network::TolvekClient> held = client.lock())
        held->sendToHost(boost::make_shared<BerserkerMonsterTeleportRequest>(), true);
}

} // namespace tolvek

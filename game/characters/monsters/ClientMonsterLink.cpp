/*
 * Adapts the monsters' systems to the game client. Questions about the host and the local player
 * go to the client, and the local character type is looked up in the players' list. For an
 * outgoing message, send casts the generic sendable to its concrete record type by label, and
 * sendAs then picks one of the client's three send calls by route. Only the six monster records
 * listed in send are accepted.
 */
#include "game/characters/monsters/ClientMonsterLink.h"

#include <stdexcept>

#include "game/protocol/BlindMonsterHears.h"
#include "game/protocol/PlayersState.h"
#include "game/protocol/RemoveStatueClone.h"
#include "game/protocol/SpawnStatueClone.h"
#include "game/protocol/SpawnStatueCloneRequest.h"
#include "game/protocol/SpawnStatueClones.h"
#include "game/protocol/StatueCloneLifeUpdate.h"
#include "game/session/TolvekClient.h"

namespace tolvek
{

ClientMonsterLink::ClientMonsterLink(boost::shared_ptr<tolvek_network::TolvekClient> client,
                                     boost::shared_ptr<PlayersState> players)
    : client(client), players(players)
{
}

bool ClientMonsterLink::isHost() const
{
    return client->isHost();
}

int ClientMonsterLink::localPlayerId() const
{
    return client->localPlayerId();
}

int ClientMonsterLink::localCharacterType() const
{
    const int id = client->localPlayerId();
    // A negative id means there is no local player. -1 is returned then, just as when the list has
    // no entry for the id.
    if (id < 0)
        return -1;
    auto player = players->getPlayer(id);
    return player ? static_cast<int>(player->character) : -1;
}

void ClientMonsterLink::send(boost::shared_ptr<network::Sendable> message, Route route, bool reliable,
                             const tolvek_network::Sender& replyTo)
{
    // The label alone picks the concrete type, and static_pointer_cast does no check, so a
    // record's label and its class must agree.
    switch (message->label())
    {
    case SpawnStatueCloneRequest::LABEL:
        return sendAs(boost::static_pointer_cast<SpawnStatueCloneRequest>(message), route, reliable, replyTo);
    case SpawnStatueClone::LABEL:
        return sendAs(boost::static_pointer_cast<SpawnStatueClone>(message), route, reliable, replyTo);
    case SpawnStatueClones::LABEL:
        return sendAs(boost::static_pointer_cast<SpawnStatueClones>(message), route, reliable, replyTo);
    case RemoveStatueClone::LABEL:
        return sendAs(boost::static_pointer_cast<RemoveStatueClone>(message), route, reliable, replyTo);
    case StatueCloneLifeUpdate::LABEL:
        return sendAs(boost::static_pointer_cast<StatueCloneLifeUpdate>(message), route, reliable, replyTo);
    case BlindMonsterHears::LABEL:
        return sendAs(boost::static_pointer_cast<BlindMonsterHears>(message), route, reliable, replyTo);
    default:
        throw std::invalid_argument("Not a message of the monsters' systems");
    }
}

template <class T>
void ClientMonsterLink::sendAs(boost::shared_ptr<T> message, Route route, bool reliable,
                               const tolvek_network::Sender& replyTo)
{
    // ALL broadcasts and HOST goes to the host. Any other route replies to the given sender, and a
    // sender without an address makes the call send nothing.
    if (route == Route::ALL)
        client->sendToAll(message, reliable);
    else if (route == Route::HOST)
        client->sendToHost(message, reliable);
    else if (replyTo.address)
        client->send(message, replyTo.address, reliable);
}

} // namespace tolvek

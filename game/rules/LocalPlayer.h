#pragma once

#include <boost/shared_ptr.hpp>

#include "game/protocol/PlayersState.h"
#include "game/session/TolvekClient.h"

namespace tolvek
{

// This copy's own row of the players' list; empty outside a session.
inline boost::shared_ptr<PlayerInfo> localPlayerInfo(const tolvek_network::TolvekClient& client)
{
    return PlayersState::getInstance()->getPlayer(client.localPlayerId());
}

// What this copy's player plays; NO_CHARACTER without a row.
inline CharacterType localCharacter(const tolvek_network::TolvekClient& client)
{
    const boost::shared_ptr<PlayerInfo> local = localPlayerInfo(client);
    return local ? local->character : NO_CHARACTER;
}

} // namespace tolvek

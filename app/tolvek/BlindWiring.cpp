/*
 * Wires the Blind monster kind. It registers a maker that builds a Blind from the made data, moves
 * and actions, then gathers its player's services and passes them, with the loader's monster
 * roles, to registerBlind. It returns the hearing system that call makes, and the caller registers
 * that system's ticks.
 */
#include "app/tolvek/BlindWiring.h"

#include <boost/make_shared.hpp>

#include "app/tolvek/MonsterKindParts.h"
#include "engine/core/steam/SteamSystem.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/blind/Blind.h"
#include "game/characters/blind/BlindSetup.h"
#include "game/characters/monsters/ClientMonsterLink.h"
#include "game/characters/monsters/MonsterBuilder.h"
#include "game/protocol/PlayersState.h"

namespace tolvek
{

boost::shared_ptr<BlindMonsterHearingSystem> wireBlind(const MonsterKindParts& parts)
{
    parts.loader->getMonsterMakers().set(Monster::BLIND, [](const MonsterParts& made) {
        return boost::make_shared<Blind>(made.data, made.moves, made.actions);
    });
    BlindServices services;
    services.core = parts.core;
    services.characters = parts.characters;
    // Each call makes its own link, pairing the game client with the PlayersState singleton.
    services.link = boost::make_shared<ClientMonsterLink>(parts.client, PlayersState::getInstance());
    services.steam = steam::SteamSystem::getInstance()->getApi();
    // The player gets the trap reset link, not the scare trap system itself.
    services.scareTraps = parts.trapReset;
    services.deaths = parts.deaths;
    // The stop holds the spectator camera system weakly, so a stop asked after that system is gone
    // does nothing.
    services.spectating = spectatingStop(parts.spectator);
    services.controls = parts.controls;
    return registerBlind(parts.loader->getMonsterRoles(), services);
}

} // namespace tolvek

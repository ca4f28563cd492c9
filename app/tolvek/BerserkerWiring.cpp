/*
 * Wires the Berserker monster kind. wireBerserker first gives the character loader's monster
 * makers a way to build a Berserker. It then hands the core, loader, characters, client,
 * post-processing system and monster player services to registerBerserker and returns the systems
 * that registerBerserker makes. registerBerserkerSystems reads those returned systems, so it runs
 * after wireBerserker.
 */
#include "app/tolvek/BerserkerWiring.h"

#include <boost/make_shared.hpp>

#include "app/tolvek/MonsterKindParts.h"
#include "app/tolvek/ObserverPlaces.h"
#include "app/tolvek/Registrations.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/world/core/Core.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/SystemNames.h"
#include "game/characters/berserker/Berserker.h"
#include "game/characters/berserker/BerserkerSetup.h"
#include "game/characters/monsters/MonsterBuilder.h"

namespace tolvek
{

boost::shared_ptr<BerserkerSystems> wireBerserker(const MonsterKindParts& parts)
{
    // The maker captures nothing. Each Berserker is built only from the parts handed to it, which
    // for this kind include the scream and cry as well as data, moves and actions.
    parts.loader->getMonsterMakers().set(Monster::BERSERKER, [](const MonsterParts& made) {
        return boost::make_shared<Berserker>(made.data, made.moves, made.actions, made.scream, made.cry);
    });
    return registerBerserker(parts.core, parts.loader, parts.characters, parts.client,
                             parts.core->getGraphicsSystem()->getPostProcessingSystem(), monsterPlayerServices(parts));
}

void registerBerserkerSystems(Registrations& registrations, const BerserkerSystems& systems)
{
    // Regeneration is only ticked, in the INGAME group.
    registrations.event("berserkerRegeneration", systems.regeneration, INGAME);
    // Teleports are both a client observer, at their fixed observer place, and ticked in INGAME.
    registrations.observe("berserkerTeleport", systems.teleports, observer_place::BERSERKER_TELEPORT_SYSTEM);
    registrations.event("berserkerTeleport", systems.teleports, INGAME);
}

} // namespace tolvek

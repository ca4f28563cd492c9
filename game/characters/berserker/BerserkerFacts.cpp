/*
 * Answers the monster-energy fact from the bound Berserker's meter while one is bound, and from
 * the layer below otherwise.
 */
#include "game/characters/berserker/BerserkerFacts.h"

#include "game/characters/Energy.h"
#include "game/characters/berserker/Berserker.h"
#include "game/characters/berserker/BerserkerTeleportSystem.h"

namespace tolvek
{

BerserkerFacts::BerserkerFacts(boost::shared_ptr<const tolvek_network::SessionFacts> below,
                               boost::shared_ptr<const BerserkerTeleportSystem> teleports)
    : LayeredSessionFacts(below), teleports(teleports)
{
}

float BerserkerFacts::monsterEnergy() const
{
    // The weak reference is locked on each call; once the system is gone, or while it has no
    // Berserker between stages, the base layer answers.
    const boost::shared_ptr<const BerserkerTeleportSystem> system = teleports.lock();
    if (system && system->getBerserker())
        return system->getBerserker()->getEnergy()->getCurrent();
    return LayeredSessionFacts::monsterEnergy();
}

} // namespace tolvek

/*
 * Builds the Spectrum monster around a Ghost that shares its actor, picks forest or normal speeds,
 * and ties the ghost's form signals to the standing moves' speed multipliers. Received states
 * switch the form through the ghost, and its signals then set the speed.
 */
#include "game/characters/spectrum/Spectrum.h"

#include "engine/world/animations/Animation.h"
#include "engine/world/generic_character/CharacterActions.h"
#include "engine/world/generic_character/Move.h"
#include "game/characters/monsters/Attack.h"
#include "game/characters/monsters/MonsterActions.h"
#include "game/protocol/CharacterStateInfo.h"

namespace tolvek
{

// ghost is built after the Monster base, so getActor already works. With blackLakeWoods the ghost
// speed is 2.5 and the physical speed 1.1, instead of 2.0 and 1.0.
Spectrum::Spectrum(boost::shared_ptr<generic_character::CharacterData> data,
                   boost::shared_ptr<generic_character::CharacterActions> actions,
                   boost::shared_ptr<MonsterActions> monsterActions, boost::shared_ptr<audio::Sound> formSound,
                   bool blackLakeWoods)
    : Monster(data, actions, monsterActions),
      ghost(getActor(), formSound),
      ghostSpeed(blackLakeWoods ? FOREST_GHOST_SPEED : GHOST_SPEED),
      physicalSpeed(blackLakeWoods ? FOREST_PHYSICAL_SPEED : PHYSICAL_SPEED)
{
    // Both standing moves get the same reference speed, and either may be empty.
    for (const auto& move : {actions->move, actions->fastMove})
        if (move)
            move->setReferenceSpeed(REFERENCE_SPEED);
    if (monsterActions && monsterActions->attack && monsterActions->attack->getAnimation())
        monsterActions->attack->getAnimation()->setSpeed(ATTACK_SPEED, false);
    // The ghost is in ghost form already, so its speed applies from here on.
    ghostFormConnection = ghost.connectGhostForm([this] { setGhostSpeed(); });
    physicalFormConnection = ghost.connectPhysicalForm([this] { setPhysicalSpeed(); });
}

Spectrum::~Spectrum() = default;

void Spectrum::applyAbilityState(boost::shared_ptr<CharacterStateInfo> state)
{
    if (!state)
        return;
    // Each call goes through the ghost's guards, so a repeated flag changes nothing and fires no
    // signal.
    if (state->abilityActive)
        ghost.enterPhysicalForm();
    else
        ghost.enterGhostForm();
}

void Spectrum::setGhostSpeed()
{
    setStandingSpeed(ghostSpeed);
}

void Spectrum::setPhysicalSpeed()
{
    setStandingSpeed(physicalSpeed);
}

void Spectrum::setStandingSpeed(float multiplier)
{
    for (const auto& move : {getActions()->move, getActions()->fastMove})
        if (move)
            move->setSpeedMultiplier(multiplier);
}

} // namespace tolvek

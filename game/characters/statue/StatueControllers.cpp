/*
 * Both controllers shut the Statue itself down with the monster, and the computer's controller
 * also reports the Statue's mode in its state. StatueDistanceUpdate sets how often the Statue's
 * states arrive from its horizontal distance to one survivor.
 */
#include "game/characters/statue/StatueControllers.h"

#include "engine/world/old_entities/Actor.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/statue/Statue.h"
#include "game/characters/statue/StatueRules.h"
#include "game/characters/survivors/Human.h"
#include "game/protocol/CharacterStateInfo.h"

namespace tolvek
{

LocalAiStatueController::LocalAiStatueController(boost::shared_ptr<Statue> statue)
    : LocalAiMonsterController(statue), statue(statue)
{
}

void LocalAiStatueController::writeAbilityState(CharacterStateInfo& state) const
{
    state.statueState = statue->getMode();
}

void LocalAiStatueController::shutdownMonster()
{
    statue->shutdown();
}

RemotePlayerStatueController::RemotePlayerStatueController(boost::shared_ptr<Statue> statue)
    : RemotePlayerMonsterController(statue), statue(statue)
{
}

void RemotePlayerStatueController::shutdownMonster()
{
    statue->shutdown();
}

StatueDistanceUpdate::StatueDistanceUpdate(boost::shared_ptr<CharacterHandler> characters,
                                           boost::shared_ptr<Human> survivor)
    : characters(characters), survivor(survivor)
{
}

void StatueDistanceUpdate::update()
{
    const boost::shared_ptr<Statue> statue = boost::dynamic_pointer_cast<Statue>(characters->getMonster());
    // Nothing changes while the monster is not a Statue or there is no survivor.
    if (!statue || !survivor)
        return;
    // Height difference is ignored; only the horizontal length is passed on.
    const algebra::Vector3d apart = statue->getActor()->getPosition() - survivor->getActor()->getPosition();
    statue->setStateInterval(statue_rules::stateIntervalFor(apart.horizontalLength()));
}

} // namespace tolvek

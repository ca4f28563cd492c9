/*
 * Sets the move action's speed multiplier from entity messages. initialise applies the base speed
 * and reads the stage's speed table. A transform start switches to the transform speed, and each
 * mode change picks the speed for the new mode.
 */
#include "game/characters/statue/StatueSpeedComponent.h"

#include "engine/core/entities/Entity.h"
#include "engine/world/generic_character/Move.h"
#include "game/characters/statue/StageComponent.h"
#include "game/characters/statue/StatueMessages.h"
#include "game/characters/statue/StatueModes.h"

namespace tolvek
{

StatueSpeedComponent::StatueSpeedComponent(boost::shared_ptr<generic_character::Move> move) : move(move)
{
    // Declaring the dependency makes the entity supply a StageComponent, which initialise reads.
    required.push_back(typeid(StageComponent));
}

void StatueSpeedComponent::initialise()
{
    stage = getEntity()->getComponent<StageComponent>();
    move->setSpeedMultiplier(baseSpeed);
    // The speeds stay zero until this runs, so messages handled earlier would set a zero
    // multiplier.
    speeds = statue_rules::speedsFor(stage->isBlackLakeWoods(), stage->getStageName());
}

void StatueSpeedComponent::handleMessage(boost::shared_ptr<entities::Message> message)
{
    if (messageAs<StartTransformMessage>(message))
    {
        move->setSpeedMultiplier(speeds.transform);
        return;
    }
    auto changed = messageAs<StateChangedMessage>(message);
    if (!changed)
        return;
    // Modes other than these three leave the multiplier as it is.
    if (changed->mode == TRAPPER)
        move->setSpeedMultiplier(baseSpeed);
    else if (changed->mode == SEEKER)
        move->setSpeedMultiplier(speeds.seeker);
    else if (changed->mode == DESTROYER)
        move->setSpeedMultiplier(speeds.destroyer);
}

} // namespace tolvek

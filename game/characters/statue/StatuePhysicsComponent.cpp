/*
 * On each state change, makes the Statue's actor non-colliding in trapper and seeker modes and
 * colliding again in destroyer mode; other messages, other modes or a missing actor change
 * nothing.
 */
#include "game/characters/statue/StatuePhysicsComponent.h"

#include "engine/world/old_entities/Actor.h"
#include "game/characters/statue/StatueMessages.h"
#include "game/characters/statue/StatueModes.h"

namespace tolvek
{

void StatuePhysicsComponent::handleMessage(boost::shared_ptr<entities::Message> message)
{
    auto changed = messageAs<StateChangedMessage>(message);
    if (!changed || !actor)
        return;
    if (changed->mode == TRAPPER || changed->mode == SEEKER)
        actor->disableCollisions();
    else if (changed->mode == DESTROYER)
        actor->enableCollisions();
}

} // namespace tolvek

/*
 * Times the Statue's destroyer mode. A StateChanged message to DESTROYER starts the clock, and
 * update ends the mode after the given duration. When the controller asks for a phase-out, the
 * Statue returns to DESTROYER four seconds after the recorded return time.
 */
#include "game/characters/statue/DestroyerLogicComponent.h"

#include <boost/make_shared.hpp>

#include "engine/core/entities/Entity.h"
#include "game/characters/statue/StatueMessages.h"
#include "game/characters/statue/StatueStateComponent.h"

namespace tolvek
{

DestroyerLogicComponent::DestroyerLogicComponent(float duration) : duration(duration)
{
    required.push_back(typeid(StatueStateComponent));
}

void DestroyerLogicComponent::initialise()
{
    state = getEntity()->getComponent<StatueStateComponent>();
}

void DestroyerLogicComponent::update(float dt)
{
    if (!active)
        return;
    elapsed += dt;
    // The return is checked before the end, so when both fall in the same frame the mode ends as
    // TRAPPER. Example: a phase-out at 10 s returns at 14 s.
    if (returnPending && elapsed >= returnTime + PHASE_OUT_SECONDS)
    {
        returnPending = false;
        state->setMode(DESTROYER);
    }
    if (elapsed >= duration)
    {
        active = false;
        getEntity()->addMessage(boost::make_shared<DestroyerEndedMessage>());
        state->setMode(TRAPPER);
        returnTime = 0;
    }
}

void DestroyerLogicComponent::handleMessage(boost::shared_ptr<entities::Message> message)
{
    if (messageAs<DestroyerEndedMessage>(message))
    {
        active = false;
        return;
    }
    auto changed = messageAs<StateChangedMessage>(message);
    // The active check keeps a DESTROYER change that comes during the mode from restarting the
    // clock.
    if (changed && changed->mode == DESTROYER && !active)
    {
        active = true;
        elapsed = 0;
        returnTime = 0;
    }
}

} // namespace tolvek

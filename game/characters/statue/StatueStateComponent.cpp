/*
 * Counts armed traps while the Statue is trapping. It shows the running count for each trap armed
 * and switches to the seeker mode once the count reaches the target. setMode stores the mode,
 * resets the counters only for the trapper mode, and announces the change as a
 * StateChangedMessage.
 */
#include "game/characters/statue/StatueStateComponent.h"

#include <boost/make_shared.hpp>

#include "engine/core/entities/Entity.h"
#include "game/characters/statue/StatueMessages.h"
#include "game/session/MessageSystem.h"

namespace tolvek
{

void StatueStateComponent::handleMessage(boost::shared_ptr<entities::Message> message)
{
    if (!messageAs<TrapArmedMessage>(message))
        return;
    ++trapsArmed;
    // The counts are also kept as text alongside the shown message.
    lastArmedText = std::to_string(trapsArmed);
    lastNeededText = std::to_string(trapsNeeded);
    showMessage(trapsText(trapsArmed, trapsNeeded));
    // The counters are not cleared here. A later TrapArmed message counts on past the target and
    // calls setMode(SEEKER) again.
    if (trapsArmed >= trapsNeeded)
        setMode(SEEKER);
}

void StatueStateComponent::setMode(int value)
{
    mode = value;
    if (value == TRAPPER)
    {
        trapsArmed = 0;
        trapsNeeded = TRAPS_NEEDED;
    }
    // Without an entity the mode is stored but not announced.
    if (auto entity = getEntity())
        entity->addMessage(boost::make_shared<StateChangedMessage>(value));
}

std::string StatueStateComponent::trapsText(int armed, int needed)
{
    return "Traps: " + std::to_string(armed) + " / " + std::to_string(needed);
}

} // namespace tolvek

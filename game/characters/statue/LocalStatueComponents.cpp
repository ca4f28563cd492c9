/*
 * Four components serve the Statue's own copy, each reacting to entity messages. One drops
 * anything held and asks for a trap reset when the Statue turns trapper, and plays the ready sound
 * on seeker. One hides world objects on each point-of-view change, one hides or shows the known
 * survivors by mode, and one posts a hint per mode change. Two of them list a part in required and
 * fetch it in initialise, so handleMessage and refresh use that pointer unchecked.
 */
#include "game/characters/statue/LocalStatueComponents.h"

#include <algorithm>

#include "engine/core/entities/Entity.h"
#include "engine/media/audio/Sound.h"
#include "game/characters/LoaderServices.h"
#include "game/characters/statue/StageComponent.h"
#include "game/characters/statue/StatueMessages.h"
#include "game/characters/statue/StatueModes.h"
#include "game/characters/statue/StatueRules.h"
#include "game/characters/statue/StatueStateComponent.h"
#include "game/characters/survivors/Human.h"
#include "game/characters/survivors/ItemActions.h"
#include "game/session/MessageSystem.h"

namespace tolvek
{

namespace
{

const int ARMABLE_TRAP_MASK = 500;
const int EXIT_MASK = 501;

} // namespace

LocalStatueComponent::LocalStatueComponent(boost::shared_ptr<Manipulate> manipulate,
                                           boost::shared_ptr<ScareTrapReset> scareTraps,
                                           boost::shared_ptr<audio::Sound> readySound)
    : manipulate(manipulate), scareTraps(scareTraps), readySound(readySound)
{
    required.push_back(typeid(StageComponent));
}

void LocalStatueComponent::initialise()
{
    stage = getEntity()->getComponent<StageComponent>();
}

void LocalStatueComponent::handleMessage(boost::shared_ptr<entities::Message> message)
{
    auto changed = messageAs<StateChangedMessage>(message);
    if (!changed)
        return;
    // Anything held is let go before the reset request, so nothing stays in the Statue's grip as
    // the trapper mode starts.
    if (changed->mode == TRAPPER)
    {
        if (manipulate && manipulate->isHolding())
            manipulate->release();
        scareTraps->requestReset(statue_rules::trapperTrapShare(stage->getStageName()), false, 0.0f);
    }
    else if (changed->mode == SEEKER && readySound)
    {
        readySound->play();
    }
}

void LocalStatueObjectViewComponent::handleMessage(boost::shared_ptr<entities::Message> message)
{
    if (messageAs<PovChangedMessage>(message) && hideObjects)
        hideObjects();
}

bool LocalStatueObjectViewComponent::staysVisible(int mask)
{
    // Only these two masks answer true; every other mask, zero included, is false.
    return mask == ARMABLE_TRAP_MASK || mask == EXIT_MASK;
}

LocalStatueHumansViewComponent::LocalStatueHumansViewComponent()
{
    required.push_back(typeid(StatueStateComponent));
}

void LocalStatueHumansViewComponent::initialise()
{
    state = getEntity()->getComponent<StatueStateComponent>();
    // With no survivor added yet this changes nothing; each HumanAddedMessage refreshes again.
    refresh();
}

void LocalStatueHumansViewComponent::handleMessage(boost::shared_ptr<entities::Message> message)
{
    if (auto added = messageAs<HumanAddedMessage>(message))
    {
        // Null humans and repeats are skipped, so a survivor announced twice sits in the list
        // once.
        if (added->human && std::find(survivors.begin(), survivors.end(), added->human) == survivors.end())
            survivors.add(added->human);
        refresh();
    }
    else if (messageAs<PovChangedMessage>(message) || messageAs<StateChangedMessage>(message))
    {
        refresh();
    }
}

void LocalStatueHumansViewComponent::refresh()
{
    const int mode = state->getMode();
    for (const auto& survivor : survivors)
    {
        // A mode other than these three leaves each survivor as it already is.
        if (mode == TRAPPER)
            survivor->hide();
        else if (mode == SEEKER || mode == DESTROYER)
            survivor->show();
    }
}

void LocalStatueMessagesComponent::handleMessage(boost::shared_ptr<entities::Message> message)
{
    if (messageAs<DestroyerEndedMessage>(message))
    {
        killHintShown = false;
        return;
    }
    auto changed = messageAs<StateChangedMessage>(message);
    if (!changed)
        return;
    // killHintShown also holds back the trapper hint, while the seeker hint shows on every entry.
    // Trace: trapper shows its hint, destroyer shows its hint and sets the flag, a return to
    // trapper is silent, DestroyerEndedMessage clears the flag, and the next trapper entry shows
    // the hint again.
    if (changed->mode == TRAPPER && !killHintShown)
        showMessage(TRAPPER_HINT);
    else if (changed->mode == SEEKER)
        showMessage(SEEKER_HINT);
    else if (changed->mode == DESTROYER && !killHintShown)
    {
        showMessage(destroyerHint(transformKeyName ? transformKeyName() : std::string()));
        killHintShown = true;
    }
}

std::string LocalStatueMessagesComponent::destroyerHint(const std::string& keyName)
{
    return "Press " + keyName + " to momentarily phase out of killing Mode!";
}

} // namespace tolvek

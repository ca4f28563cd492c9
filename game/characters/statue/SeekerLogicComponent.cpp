/*
 * In the seeker mode, each update asks the Sight function about the survivors gathered from
 * HumanAddedMessage. The first positive answer stops seeking, posts StartTransformMessage and
 * starts a timer that sets the destroyer mode after TRANSFORM_SECONDS. Only a StateChangedMessage
 * to seeker starts seeking. uninitialise stops seeking and takes the transform sequence out of the
 * core.
 */
#include "game/characters/statue/SeekerLogicComponent.h"

#include <algorithm>

#include <boost/make_shared.hpp>

#include "engine/core/entities/Entity.h"
#include "engine/core/events/EventDelayer.h"
#include "engine/core/events/EventFunction.h"
#include "engine/core/events/EventSequence.h"
#include "engine/world/core/Core.h"
#include "game/characters/statue/StatueMessages.h"
#include "game/characters/statue/StatueStateComponent.h"

namespace tolvek
{

SeekerLogicComponent::SeekerLogicComponent(float range, Sight sight, boost::shared_ptr<core::Core> core)
    : transformSequence(boost::make_shared<events::EventSequence>()), range(range), sight(sight), core(core)
{
    required.push_back(typeid(StatueStateComponent));
}

void SeekerLogicComponent::initialise()
{
    state = getEntity()->getComponent<StatueStateComponent>();
    // The sequence is filled only once, so initialising again does not append a second delay and
    // mode change.
    if (!transformSequence->events.empty())
        return;
    transformSequence->events.add(boost::make_shared<events::EventDelayer>(TRANSFORM_SECONDS));
    // The sequence holds the state weakly, so it neither keeps the component alive nor touches it
    // after it is gone.
    boost::weak_ptr<StatueStateComponent> weakState = state;
    transformSequence->events.add(boost::make_shared<events::EventFunction>([weakState] {
        if (auto held = weakState.lock())
            held->setMode(DESTROYER);
    }));
}

void SeekerLogicComponent::uninitialise()
{
    if (core)
        core->removeEvent(transformSequence, core::Core::DEFAULT);
    seeking = false;
}

void SeekerLogicComponent::update(float dt)
{
    if (transforming)
    {
        transformTimer += dt;
        // Example: with dt of 0.5, the fourth update reaches 2.0 and switches to destroyer. Any
        // overshoot past TRANSFORM_SECONDS is lost in the reset to 0.
        if (transformTimer >= TRANSFORM_SECONDS)
        {
            transforming = false;
            state->setMode(DESTROYER);
            transformTimer = 0;
        }
    }
    if (seeking)
        lookForSurvivors();
}

void SeekerLogicComponent::handleMessage(boost::shared_ptr<entities::Message> message)
{
    if (auto added = messageAs<HumanAddedMessage>(message))
    {
        if (added->human && std::find(survivors.begin(), survivors.end(), added->human) == survivors.end())
            survivors.add(added->human);
        return;
    }
    auto changed = messageAs<StateChangedMessage>(message);
    // Other modes leave seeking as it is.
    if (changed && changed->mode == SEEKER)
        seeking = true;
}

void SeekerLogicComponent::lookForSurvivors()
{
    // Without a sight function no survivor is ever found and seeking never ends here.
    if (!sight || !sight(survivors, range))
        return;
    seeking = false;
    getEntity()->addMessage(boost::make_shared<StartTransformMessage>());
    transforming = true;
}

} // namespace tolvek

/*
 * Counts a delay down by each frame's dt; start resets it, so a restarted delayer waits the full
 * time again.
 */
#include "engine/core/events/EventDelayer.h"

namespace events
{

EventDelayer::EventDelayer(float delay) : delay(delay), remaining(delay) {}

void EventDelayer::start()
{
    remaining = delay;
}

void EventDelayer::update(float dt)
{
    remaining -= dt;
}

bool EventDelayer::isFinished()
{
    // With a delay of 1 and dt of 0.4, remaining goes 0.6, 0.2, -0.2, so the delayer is finished
    // after the third update. A delay of 0 or less is finished at once.
    return remaining <= 0;
}

} // namespace events

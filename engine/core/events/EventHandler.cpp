#include "engine/core/events/EventHandler.h"

namespace events
{

EventHandler::EventHandler(float frequency) : period(1.0f / frequency) {}

void EventHandler::setFrequency(int frequency)
{
    period = 1.0f / static_cast<float>(frequency);
}

// Time beyond one period is dropped, not carried over: a long frame runs the
// handler once, never several times in a row.
bool EventHandler::update(float dt)
{
    elapsed += dt;
    if (elapsed < period)
        return true;
    float sum = elapsed;
    elapsed = 0;
    return handle(sum);
}

} // namespace events

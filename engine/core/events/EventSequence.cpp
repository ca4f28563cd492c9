#include "engine/core/events/EventSequence.h"

namespace events
{

EventSequence::EventSequence() : current(events.end()) {}

void EventSequence::start()
{
    current = events.begin();
    if (current != events.end())
        (*current)->start();
}

// At most one step finishes per update; the next step is started at once and
// first updated in the following frame.
void EventSequence::update(float dt)
{
    if (current == events.end())
        return;
    (*current)->update(dt);
    if (!(*current)->isFinished())
        return;
    (*current)->end();
    if (++current != events.end())
        (*current)->start();
}

bool EventSequence::isFinished()
{
    return current == events.end();
}

} // namespace events

#include "engine/core/events/EventSystem.h"

#include <algorithm>

namespace events
{

void EventSystem::addHandler(boost::shared_ptr<EventHandler> handler)
{
    handlers.add(handler);
}

void EventSystem::removeHandler(boost::shared_ptr<EventHandler> handler)
{
    handlers.remove(handler);
}

void EventSystem::addEvent(boost::shared_ptr<Event> event)
{
    events.add(event);
    event->start();
}

void EventSystem::removeEvent(boost::shared_ptr<Event> event)
{
    events.remove(event);
}

bool EventSystem::update(float dt)
{
    // Both walks go over copies, so handlers and events may add or remove
    // entries of this system while they run. A handler removed by an earlier
    // one is not run again; one added now first runs in the next frame.
    const utils::PointerList<EventHandler> currentHandlers = handlers;
    for (const auto& handler : currentHandlers)
        if (isRegistered(handler) && !handler->update(dt))
            return false;

    // An event removed during the walk is still updated this frame, and an
    // event added now was started when added and is first updated next frame.
    const utils::PointerList<Event> currentEvents = events;
    for (const auto& event : currentEvents)
    {
        event->update(dt);
        if (event->isFinished())
        {
            event->end();
            events.remove(event);
        }
    }
    return true;
}

bool EventSystem::isRegistered(const boost::shared_ptr<EventHandler>& handler) const
{
    return std::find(handlers.begin(), handlers.end(), handler) != handlers.end();
}

} // namespace events

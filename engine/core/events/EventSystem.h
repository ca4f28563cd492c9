#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/core/events/Event.h"
#include "engine/core/events/EventHandler.h"
#include "engine/core/utils/PointerList.h"

namespace events
{

// One named group of periodic handlers and timed events, updated once a frame.
class EventSystem
{
public:
    virtual ~EventSystem() = default;

    // A handler added twice runs twice per period.
    void addHandler(boost::shared_ptr<EventHandler> handler);
    void removeHandler(boost::shared_ptr<EventHandler> handler);
    // Starts the event.
    void addEvent(boost::shared_ptr<Event> event);
    // Drops the event without ending it.
    void removeEvent(boost::shared_ptr<Event> event);

    // Handlers in order, then events; false (from a handler) ends the game loop.
    bool update(float dt);

private:
    bool isRegistered(const boost::shared_ptr<EventHandler>& handler) const;

    utils::PointerList<EventHandler> handlers;
    utils::PointerList<Event> events;
};

} // namespace events

/*
 * Stores a function and calls it once, when the event starts.
 */
#include "engine/core/events/EventFunction.h"

namespace events
{

EventFunction::EventFunction(boost::function<void()> function) : function(function) {}

void EventFunction::start()
{
    function();
}

} // namespace events

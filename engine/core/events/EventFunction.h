#pragma once

#include <boost/function.hpp>

#include "engine/core/events/Event.h"

namespace events
{

// Calls its function when started and is finished at once.
class EventFunction : public Event
{
public:
    explicit EventFunction(boost::function<void()> function);

    // An empty function throws boost::bad_function_call.
    void start() override;
    bool isFinished() override { return true; }

private:
    boost::function<void()> function;
};

} // namespace events

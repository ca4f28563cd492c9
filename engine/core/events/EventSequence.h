#pragma once

#include "engine/core/events/Event.h"
#include "engine/core/utils/PointerList.h"

namespace events
{

// Runs its steps one after another; fill events before the sequence starts.
class EventSequence : public Event
{
public:
    EventSequence();

    void start() override;
    void update(float dt) override;
    bool isFinished() override;

    utils::PointerList<Event> events;

private:
    utils::PointerList<Event>::iterator current;
};

} // namespace events

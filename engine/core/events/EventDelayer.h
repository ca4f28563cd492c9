#pragma once

#include "engine/core/events/Event.h"

namespace events
{

// Waits a number of seconds, mostly as a step of a sequence.
class EventDelayer : public Event
{
public:
    explicit EventDelayer(float delay);

    void start() override;
    void update(float dt) override;
    bool isFinished() override;

private:
    float delay;
    float remaining;
};

} // namespace events

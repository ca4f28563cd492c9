#pragma once

namespace events
{

// Short-lived work: started once, updated every frame until it reports that it
// is finished, then ended and dropped by its event system.
class Event
{
public:
    virtual void start() {}
    virtual void update(float /*dt*/) {}
    virtual void end() {}
    virtual bool isFinished() = 0;
    virtual ~Event() = default;
};

} // namespace events

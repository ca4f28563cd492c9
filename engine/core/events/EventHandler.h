#pragma once

namespace events
{

// Periodic work that runs at its own rate whatever the frame rate: frame times
// add up until a period has passed, then handle runs once with the whole sum.
class EventHandler
{
public:
    explicit EventHandler(float frequency);
    virtual ~EventHandler() = default;
    // The time since the last run; false ends the game loop.
    virtual bool handle(float elapsed) = 0;

    // The time gathered so far is kept.
    void setFrequency(int frequency);
    bool update(float dt);

private:
    float period;
    float elapsed = 0;
};

} // namespace events

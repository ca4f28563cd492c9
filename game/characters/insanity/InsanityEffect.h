#pragma once

#include <boost/function.hpp>

namespace tolvek
{

// A timed hallucination of the local survivor. Once the insanity system has
// switched it on it alternates between pausing for a random delay and firing
// for a fixed duration, until the system resets it.
class InsanityEffect
{
public:
    typedef boost::function<float(float, float)> RandomFloat;
    typedef boost::function<int(int, int)> RandomInt;

    InsanityEffect(float threshold, float minimumDelay, float maximumDelay, float duration);
    virtual ~InsanityEffect() = default;

    // The next draws come from these (by default the operating system's source).
    void setRandom(RandomFloat randomFloat, RandomInt randomInt);

    // The insanity system's timed step for a switched-on effect.
    void step(float elapsed);
    // The insanity system's reset: a new delay, a running firing stopped, then reset().
    void restart();

    float getThreshold() const { return threshold; }
    float getDelay() const { return delay; }
    float getDuration() const { return duration; }
    bool isRunning() const { return running; }

protected:
    virtual void start() = 0;
    virtual void update(float elapsed) = 0;
    virtual void stop() = 0;
    // Forgets everything transient.
    virtual void reset() {}

    float drawFloat(float min, float max) const { return randomFloat(min, max); }
    int drawInt(int min, int max) const { return randomInt(min, max); }

private:
    float drawDelay() const { return randomFloat(minimumDelay, maximumDelay); }

    RandomFloat randomFloat;
    RandomInt randomInt;
    float delay;
    float remaining = -1.0f;
    float duration;
    float minimumDelay;
    float maximumDelay;
    float threshold;
    bool running = false;
};

} // namespace tolvek

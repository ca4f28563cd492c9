/*
 * Times a hallucination that a subclass defines through start, update and stop. The effect waits a
 * random delay, fires for a fixed duration, then draws a new delay. restart abandons any firing
 * and calls reset. The random sources can be replaced for the next draws.
 */
#include "game/characters/insanity/InsanityEffect.h"

#include "engine/core/boost_wrapper/Random.h"

namespace tolvek
{

InsanityEffect::InsanityEffect(float threshold, float minimumDelay, float maximumDelay, float duration)
    : randomFloat(&boost_wrapper::randomFloat), randomInt(&boost_wrapper::randomInt), duration(duration),
      minimumDelay(minimumDelay), maximumDelay(maximumDelay), threshold(threshold)
{
    // The first delay is drawn from the default source, because setRandom cannot have run yet.
    delay = drawDelay();
}

void InsanityEffect::setRandom(RandomFloat floats, RandomInt ints)
{
    randomFloat = floats;
    randomInt = ints;
}

void InsanityEffect::step(float elapsed)
{
    if (running)
    {
        remaining -= elapsed;
        update(elapsed);
        // Example: with a duration of 3 and steps of 1, remaining goes 2, 1, 0, -1, so stop comes
        // on the fourth step. update runs on that step too.
        if (remaining < 0)
        {
            running = false;
            stop();
            delay = drawDelay();
        }
        return;
    }
    delay -= elapsed;
    // Any overshoot of the delay is dropped, and the firing starts with the full duration.
    if (delay < 0)
    {
        remaining = duration;
        running = true;
        start();
    }
}

void InsanityEffect::restart()
{
    delay = drawDelay();
    if (running)
    {
        running = false;
        stop();
    }
    // reset runs after stop, so a subclass can forget what stop left behind.
    reset();
}

} // namespace tolvek

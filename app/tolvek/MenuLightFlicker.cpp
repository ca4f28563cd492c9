/*
 * Drives a light level between 1 and 0: while idle, update calls roll, which may start a fade
 * after a quiet spell. While a fade runs, update calls fade, which moves the level linearly over a
 * random duration and flips lightOn at the end. Only the injected random sources decide when fades
 * start and how long they take.
 */
#include "app/tolvek/MenuLightFlicker.h"

#include "engine/core/boost_wrapper/Random.h"

namespace tolvek
{

MenuLightFlicker::MenuLightFlicker()
    : randomFloat(&boost_wrapper::randomFloat), randomInt(&boost_wrapper::randomInt)
{
}

void MenuLightFlicker::setRandom(RandomFloat newRandomFloat, RandomInt newRandomInt)
{
    randomFloat = newRandomFloat;
    randomInt = newRandomInt;
}

bool MenuLightFlicker::update(float elapsed)
{
    if (!active)
    {
        roll(elapsed);
        return false;
    }
    fade(elapsed);
    return true;
}

void MenuLightFlicker::fade(float elapsed)
{
    // The level moves by the share of the duration that has passed, so a fade lasts about duration
    // seconds. For example, a duration of 0.1 with updates every 1/30 s gives steps of about
    // 0.333, so the fade takes three updates.
    const float step = elapsed / duration;
    if (lightOn)
    {
        level -= step;
        if (level > 0)
            return;
        level = 0;
    }
    else
    {
        level += step;
        if (level < 1)
            return;
        level = 1;
    }
    // Clamping before the flip means a finished fade always leaves the level at exactly 0 or 1.
    // Resetting quietTimer makes the next roll wait a full ROLL_PERIOD.
    lightOn = !lightOn;
    active = false;
    quietTimer = 0;
}

void MenuLightFlicker::roll(float elapsed)
{
    quietTimer += elapsed;
    rollTimer += elapsed;
    // The roll only happens once both timers exceed 0.1 s. rollTimer does not advance during a
    // fade, because roll is not called then.
    if (quietTimer <= ROLL_PERIOD || rollTimer <= ROLL_PERIOD)
        return;
    rollTimer = 0;
    const int roll = randomInt(1, ROLL_SIDES);
    // A lit light fades out only on a draw of at most 1, and a dark light fades in on a draw of at
    // most 4, so a dark light returns sooner.
    if (roll <= (lightOn ? FADE_OUT_CHANCE : FADE_IN_CHANCE))
    {
        // The duration is 0.05 plus a draw taken between 0 and 0.1.
        duration = MIN_DURATION + randomFloat(0, EXTRA_DURATION);
        active = true;
    }
}

} // namespace tolvek

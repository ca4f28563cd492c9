#pragma once

#include <boost/function.hpp>

namespace tolvek
{

// The menu spotlight's flicker: now and then the lit light fades out over a
// short random time and, once dark, soon fades back in. A roll happens once
// more than ROLL_PERIOD has passed both since the last roll and since the
// last fade ended. The copies of the game need not agree on it.
class MenuLightFlicker
{
public:
    typedef boost::function<float(float, float)> RandomFloat;
    typedef boost::function<int(int, int)> RandomInt;

    static constexpr float ROLL_PERIOD = 0.1f;
    static constexpr float MIN_DURATION = 0.05f;
    static constexpr float EXTRA_DURATION = 0.1f;
    static constexpr int ROLL_SIDES = 10;
    // Out of ROLL_SIDES: the chance of a fade from lit and from dark.
    static constexpr int FADE_OUT_CHANCE = 1;
    static constexpr int FADE_IN_CHANCE = 4;

    // Draws from the operating system's source.
    MenuLightFlicker();

    // Tests draw from scripted sources.
    void setRandom(RandomFloat randomFloat, RandomInt randomInt);

    // Advances by the elapsed seconds; true when a fade ran, so the light
    // takes the new level.
    bool update(float elapsed);

    // The light's intensity factor, 0 to 1.
    float getLevel() const { return level; }
    bool isLightOn() const { return lightOn; }
    bool isActive() const { return active; }

private:
    void fade(float elapsed);
    void roll(float elapsed);

    float level = 1.0f;
    bool lightOn = true;
    bool active = false;
    float duration = MIN_DURATION;
    float rollTimer = 0;
    float quietTimer = 0;
    RandomFloat randomFloat;
    RandomInt randomInt;
};

} // namespace tolvek

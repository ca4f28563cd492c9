#include "tools/game_data/CreationSounds.h"

#include "tools/game_data/Generation.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

#include "tools/game_data/SoundWriter.h"

namespace game_data
{

namespace
{



// A low drone that swells and ebbs at the given rate; loops cleanly when the
// length holds whole periods of both.
Signal drone(float frequency, float swell)
{
    return [=](float t) {
        return 0.45f * std::sin(2 * PI * frequency * t) * (0.6f + 0.4f * std::sin(2 * PI * swell * t));
    };
}

// A thump that dies away fast.
Signal beat(float frequency)
{
    return [=](float t) { return 0.8f * std::sin(2 * PI * frequency * t) * std::exp(-18 * t); };
}

// A breath: a rising and falling hiss made of detuned tones.
Signal breath(float frequency)
{
    return [=](float t) {
        const float envelope = std::sin(PI * std::min(1.0f, t / 0.9f));
        return 0.3f * envelope *
               (std::sin(2 * PI * frequency * t) + std::sin(2 * PI * frequency * 1.37f * t) +
                std::sin(2 * PI * frequency * 2.11f * t)) /
               3;
    };
}

} // namespace

void writeCreationSounds(const std::string& soundsFolder)
{
    const auto path = [&](const std::string& name) { return soundsFolder + "/" + name; };
    writeMonoSound(path("monster_around.ogg"), 2.0f, drone(55, 0.5f));
    writeMonoSound(path("monster_close.ogg"), 2.0f, drone(82.5f, 1.0f));
    writeMonoSound(path("monster_closer.ogg"), 1.0f, drone(110, 2.0f));
    writeMonoSound(path("blind_close.ogg"), 2.0f, drone(65, 1.5f));
    writeMonoSound(path("beserk_hunting.ogg"), 1.0f, drone(146.8f, 4.0f));
    writeMonoSound(path("beserk_close.ogg"), 2.0f, drone(98, 1.0f));
    writeMonoSound(path("one_heart.ogg"), 0.4f, beat(60));
    writeMonoSound(path("breath1.ogg"), 0.9f, breath(400));
    writeMonoSound(path("breath2.ogg"), 0.9f, breath(330));
}

} // namespace game_data

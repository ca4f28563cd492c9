/*
 * Writes the looping drones and one-shot stings for the spectrum and berserker. Both are built
 * from tone and decay and rendered by writeMonoSound. A drone's partials are nudged so each fits
 * whole cycles into the loop. A sting glides its pitch and adds grit.
 */
#include "tools/game_data/SpectrumBerserkerSounds.h"

#include "tools/game_data/Generation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "tools/game_data/SoundWriter.h"

namespace game_data
{

namespace
{



// A repeatable rough edge, so that every build writes the same sounds.
float grit(float t)
{
    // The time is turned into a sample index and hashed, so the same t always yields the same
    // value, between −1 and just under 1.
    std::uint32_t state = std::uint32_t(t * SAMPLE_RATE) * 2654435761u;
    state ^= state >> 13;
    return float(state & 0xffff) / 32768.0f - 1;
}

// A slow drone that loops without a click: whole periods over its length.
Signal drone(float seconds, std::vector<float> partials, float wobble)
{
    return [=](float t) {
        float sum = 0;
        for (float partial : partials)
            sum += tone(t, std::round(partial * seconds) / seconds);
        return 0.5f * sum / partials.size() * (0.8f + 0.2f * tone(t, std::round(wobble * seconds) / seconds));
    };
}

// A rising shriek that fades.
Signal sting(float from, float to, float seconds)
{
    return [=](float t) {
        const float frequency = from + (to - from) * t / seconds;
        // Pitch slides linearly from from to to. The attack reaches full level after 1/30 s, and
        // the decay rate 3/seconds ties the fade to the sting's length.
        return 0.6f * (0.8f * tone(t, frequency) + 0.2f * grit(t)) * std::min(1.0f, t * 30) * decay(t, 3 / seconds);
    };
}

} // namespace

void writeSpectrumBerserkerSounds(const std::string& soundsFolder)
{
    const auto path = [&](const std::string& name) { return soundsFolder + "/" + name; };
    writeMonoSound(path("monster_music.ogg"), 4.0f, drone(4.0f, {55, 82.5f, 110}, 0.5f));
    writeMonoSound(path("ghost_music.ogg"), 4.0f, drone(4.0f, {220, 277, 330}, 0.25f));
    writeMonoSound(path("beserk_beserking.ogg"), 2.0f, drone(2.0f, {73, 146, 219, 292}, 4.0f));
    writeMonoSound(path("beserk_music.ogg"), 4.0f, drone(4.0f, {61, 92, 123}, 0.5f));
    writeMonoSound(path("monster_spawn.ogg"), 1.0f, sting(200, 900, 1.0f));
    writeMonoSound(path("monster_spawn2.ogg"), 1.0f, sting(900, 300, 1.0f));
    writeMonoSound(path("monster_spawn3.ogg"), 1.2f, sting(150, 1200, 1.2f));
    writeMonoSound(path("berserk_teleport.ogg"), 0.6f, sting(1400, 200, 0.6f));
    writeMonoSound(path("monster_out.ogg"), 0.5f, sting(600, 100, 0.5f));
    writeMonoSound(path("berserk_scream.ogg"), 1.0f, sting(700, 1500, 1.0f));
    writeMonoSound(path("berserk_cry.ogg"), 3.0f, [](float t) {
        // Pitch swings ±40 Hz about 330 Hz with a 3 s period, one full swing over the 3 s sound;
        // the loudness pulses with a 1.5 s period.
        return 0.4f * tone(t, 330 + 40 * tone(t, 1.0f / 3)) * (0.6f + 0.4f * tone(t, 2.0f / 3));
    });
}

} // namespace game_data

#include "tools/game_data/SoundWriter.h"

#include "tools/game_data/Generation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include <SFML/Audio/OutputSoundFile.hpp>

namespace game_data
{

namespace
{


// A repeatable noise source, so that every build writes the same sounds.
class Noise
{
public:
    explicit Noise(std::uint32_t seed) : state(seed) {}
    float next()
    {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24) * 2 - 1;
    }

private:
    std::uint32_t state;
};

// A sample in [-1, 1] for a time in seconds.


// Short strikes at the given times, each a few inharmonic partials.
Signal strikes(std::vector<float> times, std::vector<float> partials, float rate)
{
    return [=](float t) {
        float sum = 0;
        for (float start : times)
        {
            if (t < start)
                continue;
            for (float partial : partials)
                sum += tone(t - start, partial) * decay(t - start, rate) / partials.size();
        }
        return 0.8f * sum;
    };
}

// Noise bursts at the given times, each fading at the rate.
Signal bursts(std::vector<float> times, float rate, std::uint32_t seed)
{
    auto noise = std::make_shared<Noise>(seed);
    return [=](float t) {
        const float sample = noise->next();
        float envelope = 0;
        for (float start : times)
            if (t >= start)
                envelope += decay(t - start, rate);
        return 0.7f * sample * std::min(1.0f, envelope);
    };
}

} // namespace

void writeMonoSound(const std::string& file, float seconds, const std::function<float(float)>& signal)
{
    sf::OutputSoundFile output;
    if (!output.openFromFile(file, SAMPLE_RATE, 1))
        throw std::runtime_error("Cannot write the sound " + file);
    const std::size_t count = std::size_t(seconds * SAMPLE_RATE);
    std::vector<sf::Int16> samples(count);
    for (std::size_t index = 0; index < count; ++index)
    {
        const float value = std::max(-1.0f, std::min(1.0f, signal(float(index) / SAMPLE_RATE)));
        samples[index] = sf::Int16(value * 30000);
    }
    output.write(samples.data(), samples.size());
}

void writeStageSounds(const std::string& soundsFolder)
{
    const auto path = [&](const std::string& name) { return soundsFolder + "/" + name; };
    // Picking up: keys clink, paper rustles, tools clang.
    writeMonoSound(path("key_picking.ogg"), 0.4f, strikes({0, 0.12f}, {2400, 3710, 5230}, 25));
    writeMonoSound(path("paper.ogg"), 0.5f,
                   [noise = bursts({0, 0.1f, 0.22f}, 18, 1)](float t) { return 0.6f * noise(t); });
    writeMonoSound(path("metal.ogg"), 0.8f, strikes({0}, {440, 1187, 1731, 2460}, 6));
    // Doors, drawers and barricades: rattling when locked, a clack when opened.
    writeMonoSound(path("door_rattle.ogg"), 0.5f, bursts({0, 0.08f, 0.16f, 0.24f}, 60, 2));
    writeMonoSound(path("door_unlock.ogg"), 0.4f, strikes({0, 0.15f}, {900, 1430}, 40));
    writeMonoSound(path("drawer_rattle.ogg"), 0.4f, bursts({0, 0.07f, 0.14f}, 70, 3));
    writeMonoSound(path("drawer_unlock.ogg"), 0.3f, strikes({0}, {1200, 1900}, 45));
    writeMonoSound(path("barricade_rattle.ogg"), 0.5f, strikes({0, 0.2f}, {120, 190, 310}, 18));
    writeMonoSound(path("barricade_break.ogg"), 0.9f, bursts({0, 0.05f, 0.3f}, 9, 4));
    // Scare traps: a knock when one goes off, a low hum when a monster arms it,
    // the doll's shriek.
    writeMonoSound(path("trap_knock.ogg"), 0.7f, strikes({0, 0.25f, 0.45f}, {80, 130, 210}, 14));
    writeMonoSound(path("trap_arm.ogg"), 0.6f, [](float t) { return 0.5f * tone(t, 60 + 80 * t) * decay(t, 3); });
    writeMonoSound(path("doll_shriek.ogg"), 0.8f,
          [](float t) { return 0.6f * tone(t, 900 + 1400 * t * t) * std::min(1.0f, t * 20) * decay(t, 2.5f); });
    writeMonoSound(path("Traps/whisper.ogg"), 1.2f, [noise = bursts({0}, 0.5f, 5)](float t) {
        return noise(t) * 0.4f * std::sin(PI * t / 1.2f) * (0.6f + 0.4f * tone(t, 5));
    });
}

} // namespace game_data

#include "tools/game_data/CreationSounds.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

#include <SFML/Audio/OutputSoundFile.hpp>

namespace game_data
{

namespace
{

const unsigned SAMPLE_RATE = 22050;
const float PI = 3.14159265f;

using Signal = std::function<float(float)>;

void write(const std::string& file, float seconds, const Signal& signal)
{
    sf::OutputSoundFile output;
    if (!output.openFromFile(file, SAMPLE_RATE, 1))
        throw std::runtime_error("Cannot write the sound " + file);
    std::vector<sf::Int16> samples(std::size_t(seconds * SAMPLE_RATE));
    for (std::size_t index = 0; index < samples.size(); ++index)
    {
        const float value = std::max(-1.0f, std::min(1.0f, signal(float(index) / SAMPLE_RATE)));
        samples[index] = sf::Int16(value * 30000);
    }
    output.write(samples.data(), samples.size());
}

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
    write(path("monster_around.ogg"), 2.0f, drone(55, 0.5f));
    write(path("monster_close.ogg"), 2.0f, drone(82.5f, 1.0f));
    write(path("monster_closer.ogg"), 1.0f, drone(110, 2.0f));
    write(path("blind_close.ogg"), 2.0f, drone(65, 1.5f));
    write(path("beserk_hunting.ogg"), 1.0f, drone(146.8f, 4.0f));
    write(path("beserk_close.ogg"), 2.0f, drone(98, 1.0f));
    write(path("one_heart.ogg"), 0.4f, beat(60));
    write(path("breath1.ogg"), 0.9f, breath(400));
    write(path("breath2.ogg"), 0.9f, breath(330));
}

} // namespace game_data

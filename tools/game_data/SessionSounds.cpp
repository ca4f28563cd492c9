/*
 * Writes the session's two cue sounds, each a single fading tone whose pitch slides linearly from
 * one frequency to another. Each is written as a mono 16-bit file at SAMPLE_RATE.
 */
#include "tools/game_data/SessionSounds.h"

#include "tools/game_data/Generation.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include <SFML/Audio/OutputSoundFile.hpp>

namespace game_data
{

namespace
{


// A mono tone gliding from one pitch to another, fading out.
void writeGlide(const std::string& file, float seconds, float fromHz, float toHz)
{
    sf::OutputSoundFile output;
    if (!output.openFromFile(file, SAMPLE_RATE, 1))
        throw std::runtime_error("Cannot write the sound " + file);
    std::vector<sf::Int16> samples(std::size_t(seconds * SAMPLE_RATE));
    float phase = 0;
    for (std::size_t index = 0; index < samples.size(); ++index)
    {
        const float t = float(index) / SAMPLE_RATE;
        const float frequency = fromHz + (toHz - fromHz) * t / seconds;
        // Accumulating the phase keeps the wave continuous while the frequency changes; at t = 0.3
        // s the 660-to-220 Hz glide is at 440 Hz.
        phase += 2 * PI * frequency / SAMPLE_RATE;
        // The fade reaches e^-3, about 5%, at the end; a peak of 20000 fits in 16 bits.
        samples[index] = sf::Int16(std::sin(phase) * std::exp(-3 * t / seconds) * 20000);
    }
    output.write(samples.data(), samples.size());
}

} // namespace

void writeSessionSounds(const std::string& soundsFolder)
{
    writeGlide(soundsFolder + "/player_disconnect.ogg", 0.6f, 660, 220);
    writeGlide(soundsFolder + "/monster_trans.ogg", 0.8f, 90, 180);
}

} // namespace game_data

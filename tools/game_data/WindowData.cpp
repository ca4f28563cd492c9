#include "tools/game_data/WindowData.h"

#include "tools/game_data/Generation.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include <SFML/Audio/OutputSoundFile.hpp>

#include "tools/game_data/PictureWriter.h"

namespace game_data
{

namespace
{


struct Colour
{
    std::uint8_t red, green, blue;
};

// A picture of two flat bands: the top one over the upper two thirds.
void writeBandsJpeg(const std::string& file, unsigned width, unsigned height, Colour top, Colour bottom)
{
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 3);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
        {
            const Colour& colour = y < height * 2 / 3 ? top : bottom;
            std::uint8_t* pixel = &pixels[(std::size_t(y) * width + x) * 3];
            pixel[0] = colour.red;
            pixel[1] = colour.green;
            pixel[2] = colour.blue;
        }
    writeJpeg(file, width, height, pixels, 90);
}

// Notes one after another, each fading out.
void writeNotes(const std::string& file, const std::vector<float>& frequencies, float noteSeconds)
{
    sf::OutputSoundFile output;
    if (!output.openFromFile(file, SAMPLE_RATE, 1))
        throw std::runtime_error("Cannot write the sound " + file);
    const std::size_t perNote = std::size_t(noteSeconds * SAMPLE_RATE);
    std::vector<sf::Int16> samples;
    for (float frequency : frequencies)
        for (std::size_t index = 0; index < perNote; ++index)
        {
            const float t = float(index) / SAMPLE_RATE;
            const float value = 0.5f * std::sin(2 * PI * frequency * t) * std::exp(-4 * t / noteSeconds);
            samples.push_back(sf::Int16(value * 30000));
        }
    output.write(samples.data(), samples.size());
}

} // namespace

void writeWindowData(const std::string& guiFolder, const std::string& soundsFolder)
{
    writeBandsJpeg(guiFolder + "/loading.jpg", 960, 540, {18, 20, 28}, {60, 16, 16});
    writeBandsJpeg(guiFolder + "/ombrixcredits.jpg", 960, 520, {24, 24, 24}, {90, 80, 60});
    writeNotes(soundsFolder + "/lobby_enter.ogg", {660, 880}, 0.15f);
    writeNotes(soundsFolder + "/lobby_start_game.ogg", {440, 554, 659}, 0.2f);
    writeNotes(soundsFolder + "/game_start.ogg", {220, 165}, 0.4f);
}

} // namespace game_data

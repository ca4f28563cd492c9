/*
 * Generates the GUI's loading and credits pictures as JPEG files and short runs of notes as mono
 * sound files. Pictures are RGB byte buffers, three bytes a pixel with rows top first, passed to
 * writeJpeg. The credits text is drawn by RgbCanvas from the built-in bitmap font, so no font file
 * is read. Sounds are computed sample by sample and written through SFML's OutputSoundFile at
 * SAMPLE_RATE, and a file that cannot be opened throws.
 */
#include "tools/game_data/WindowData.h"

#include "tools/game_data/Generation.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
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
    // The size is computed in std::size_t, so width * height * 3 is not multiplied in unsigned.
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 3);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
        {
            // Thirds use integer division: at 540 rows the top colour fills rows 0 to 359.
            const Colour& colour = y < height * 2 / 3 ? top : bottom;
            std::uint8_t* pixel = &pixels[(std::size_t(y) * width + x) * 3];
            pixel[0] = colour.red;
            pixel[1] = colour.green;
            pixel[2] = colour.blue;
        }
    writeJpeg(file, width, height, pixels, 90);
}

// Capital letters, digits and a few signs, five pixels wide and seven high:
// enough for the credits, with nothing to load.
struct Glyph
{
    // rows holds one byte per row, top first. Only the low five bits are drawn, with 0x10 as the
    // leftmost column.
    char letter;
    std::uint8_t rows[7];
};

// The table is searched linearly for every character drawn. Lower-case letters and spaces are not
// in it.
const Glyph GLYPHS[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {'/', {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}}, {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}}, {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}}};

const unsigned GLYPH_WIDTH = 5;
const unsigned GLYPH_HEIGHT = 7;

// RGB rows, top row first.
class RgbCanvas
{
public:
    // The whole buffer is painted with the background before any drawing.
    RgbCanvas(unsigned width, unsigned height, Colour background)
        : width(width), height(height), pixels(std::size_t(width) * height * 3)
    {
        fill(0, 0, width, height, background);
    }

    void fill(unsigned left, unsigned top, unsigned across, unsigned down, Colour colour)
    {
        // Both loops stop at the canvas edge, so a rectangle running off the right or bottom is
        // cut instead of written past the buffer.
        for (unsigned y = top; y < top + down && y < height; ++y)
            for (unsigned x = left; x < left + across && x < width; ++x)
            {
                std::uint8_t* pixel = &pixels[(std::size_t(y) * width + x) * 3];
                pixel[0] = colour.red;
                pixel[1] = colour.green;
                pixel[2] = colour.blue;
            }
    }

    // Each glyph pixel becomes a square of the scale's side; a letter the font
    // lacks is left as a space.
    void write(const std::string& text, unsigned left, unsigned top, unsigned scale, Colour colour)
    {
        for (char letter : text)
        {
            for (const Glyph& glyph : GLYPHS)
                if (glyph.letter == letter)
                    for (unsigned row = 0; row < GLYPH_HEIGHT; ++row)
                        for (unsigned column = 0; column < GLYPH_WIDTH; ++column)
                            if (glyph.rows[row] & (0x10 >> column))
                                fill(left + column * scale, top + row * scale, scale, scale, colour);
            // Each character, found or not, advances six glyph pixels: five of glyph and one of
            // gap.
            left += (GLYPH_WIDTH + 1) * scale;
        }
    }

    static unsigned textWidth(const std::string& text, unsigned scale)
    {
        // No gap follows the last character. Six characters at scale 8 are (6 * 6 - 1) * 8 = 280
        // pixels wide, which places the title at (960 - 280) / 2 = 340.
        return text.empty() ? 0 : unsigned(text.size() * (GLYPH_WIDTH + 1) - 1) * scale;
    }

    void save(const std::string& file) const { writeJpeg(file, width, height, pixels, 90); }

private:
    unsigned width, height;
    std::vector<std::uint8_t> pixels;
};

// The libraries the game stands on, each with the licence it comes under.
const std::pair<const char*, const char*> LIBRARIES[] = {
    {"OGRE", "MIT LICENSE"},
    {"MYGUI", "MIT LICENSE"},
    {"OIS", "ZLIB LICENSE"},
    {"BULLET PHYSICS", "ZLIB LICENSE"},
    {"SFML", "ZLIB LICENSE"},
    {"OPENAL SOFT", "GNU LGPL 2"},
    {"SPEEX", "BSD 3-CLAUSE LICENSE"},
    {"BOOST", "BOOST SOFTWARE LICENSE 1.0"},
    {"ZLIB", "ZLIB LICENSE"},
    {"LIBSODIUM", "ISC LICENSE"},
    {"MINIUPNPC", "BSD 3-CLAUSE LICENSE"}};

// The game's name over the libraries and their licences, drawn at the size the
// credits window shows it, so that nothing is scaled.
void writeCreditsJpeg(const std::string& file)
{
    const unsigned width = 960, height = 520;
    const Colour ink{226, 214, 190}, dim{150, 140, 120}, rule{90, 80, 60};
    RgbCanvas canvas(width, height, {24, 24, 24});
    const std::string title = "OMBRIX";
    canvas.write(title, (width - RgbCanvas::textWidth(title, 8)) / 2, 24, 8, ink);
    // This draws a two-pixel rule 720 wide just below the title, whose rows end at 24 + 7 * 8 =
    // 80.
    canvas.fill(120, 96, width - 240, 2, rule);
    const std::string heading = "MADE WITH";
    canvas.write(heading, (width - RgbCanvas::textWidth(heading, 2)) / 2, 110, 2, dim);
    // Library rows are 33 pixels apart: 21 of glyph at scale 3 and 12 of gap. The eleventh row
    // starts at 470 and ends at 491, inside the 520-pixel picture.
    unsigned top = 140;
    for (const auto& library : LIBRARIES)
    {
        canvas.write(library.first, 90, top, 3, ink);
        // The licence column at 420 clears the longest name, whose 14 characters end at 90 + 249 =
        // 339.
        canvas.write(library.second, 420, top, 3, dim);
        top += 33;
    }
    canvas.save(file);
}

// Notes one after another, each fading out.
void writeNotes(const std::string& file, const std::vector<float>& frequencies, float noteSeconds)
{
    sf::OutputSoundFile output;
    if (!output.openFromFile(file, SAMPLE_RATE, 1))
        throw std::runtime_error("Cannot write the sound " + file);
    // Each note gets the same whole number of samples, and the fraction of a sample is dropped.
    const std::size_t perNote = std::size_t(noteSeconds * SAMPLE_RATE);
    std::vector<sf::Int16> samples;
    for (float frequency : frequencies)
        for (std::size_t index = 0; index < perNote; ++index)
        {
            // t restarts at zero for each note, so every note begins at full strength and in
            // phase.
            const float t = float(index) / SAMPLE_RATE;
            // The envelope falls to e^-4, under 2 per cent, by the note's end. The peak of 0.5 *
            // 30000 = 15000 stays inside the 16-bit range.
            const float value = 0.5f * std::sin(2 * PI * frequency * t) * std::exp(-4 * t / noteSeconds);
            samples.push_back(sf::Int16(value * 30000));
        }
    output.write(samples.data(), samples.size());
}

} // namespace

void writeWindowData(const std::string& guiFolder, const std::string& soundsFolder)
{
    writeBandsJpeg(guiFolder + "/loading.jpg", 960, 540, {18, 20, 28}, {60, 16, 16});
    writeCreditsJpeg(guiFolder + "/ombrixcredits.jpg");
    writeNotes(soundsFolder + "/lobby_enter.ogg", {660, 880}, 0.15f);
    writeNotes(soundsFolder + "/lobby_start_game.ogg", {440, 554, 659}, 0.2f);
    writeNotes(soundsFolder + "/game_start.ogg", {220, 165}, 0.4f);
}

} // namespace game_data

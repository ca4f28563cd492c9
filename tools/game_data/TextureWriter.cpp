/*
 * Generates small pictures with Ogre's Image. Each function fills an RGBA image pixel by pixel
 * from its own rule: one colour, a radial fade, a grid of tiles, an outlined arrow or grey steps.
 * It then saves the image, and the file's extension chooses the format. The functions share no
 * state, and only the pointer uses the arrow outline and its inside test.
 */
#include "tools/game_data/TextureWriter.h"

#include <algorithm>
#include <cmath>

#include <Ogre.h>

namespace game_data
{

void writeFlatTexture(const std::string& file, unsigned size, const Ogre::ColourValue& colour)
{
    Ogre::Image image(Ogre::PF_BYTE_RGBA, size, size);
    for (unsigned y = 0; y < size; ++y)
    {
        for (unsigned x = 0; x < size; ++x)
            image.setColourAt(colour, x, y, 0);
    }
    image.save(file);
}

void writeSoftDiscTexture(const std::string& file, unsigned size)
{
    Ogre::Image image(Ogre::PF_BYTE_RGBA, size, size);
    const float centre = (size - 1) / 2.0f;
    for (unsigned y = 0; y < size; ++y)
    {
        for (unsigned x = 0; x < size; ++x)
        {
            // The distance is measured in radii from the picture's centre, so the edge midpoints
            // sit near 1 and the corners beyond it. With size 64 the centre is 31.5.
            const float distance = std::hypot(x - centre, y - centre) / centre;
            const float alpha = std::max(0.0f, 1.0f - distance);
            // Squaring the alpha softens the fade: half-way out, alpha 0.5 becomes 0.25.
            image.setColourAt(Ogre::ColourValue(1, 1, 1, alpha * alpha), x, y, 0);
        }
    }
    image.save(file);
}

void writeGuiSkinTexture(const std::string& file)
{
    // Two rows of four tiles; their order is the one the skins' offsets name.
    const Ogre::ColourValue tiles[8] = {
        Ogre::ColourValue(0.12f, 0.12f, 0.14f), Ogre::ColourValue(0.3f, 0.3f, 0.32f),
        Ogre::ColourValue(0.45f, 0.45f, 0.48f), Ogre::ColourValue(0.55f, 0.1f, 0.1f),
        Ogre::ColourValue(0.05f, 0.05f, 0.06f), Ogre::ColourValue(0.95f, 0.95f, 0.95f),
        Ogre::ColourValue(0.2f, 0.2f, 0.2f),    Ogre::ColourValue(0, 0, 0, 0)};
    Ogre::Image image(Ogre::PF_BYTE_RGBA, 32, 32);
    for (unsigned y = 0; y < 32; ++y)
        for (unsigned x = 0; x < 32; ++x)
            image.setColourAt(tiles[(y / 8 % 2) * 4 + x / 8 % 4], x, y, 0);
    image.save(file);
}

namespace
{

// The arrow's outline, in pixels from its tip.
const float ARROW[][2] = {{0, 0}, {0, 17}, {4, 13}, {7, 20}, {9.5f, 19}, {6.5f, 12}, {11.5f, 12}};

bool insideArrow(float x, float y)
{
    const std::size_t corners = sizeof(ARROW) / sizeof(ARROW[0]);
    bool inside = false;
    // This is an even-odd test: each edge that straddles row y and lies right of x flips the
    // answer. j trails i, so the last corner closes the outline. Edges level with the row fail the
    // straddle test, so there is no division by zero.
    for (std::size_t i = 0, j = corners - 1; i < corners; j = i++)
    {
        const float* a = ARROW[i];
        const float* b = ARROW[j];
        if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0])
            inside = !inside;
    }
    return inside;
}

} // namespace

void writeGuiPointerTexture(const std::string& file)
{
    const int width = 16, height = 24;
    Ogre::Image image(Ogre::PF_BYTE_RGBA, width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Pixels are tested at their centres. A neighbour outside the picture counts as
            // outside, since the outline has no negative coordinates.
            const auto inside = [](int column, int row) { return insideArrow(column + 0.5f, row + 0.5f); };
            bool edge = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    edge = edge || !inside(x + dx, y + dy);
            Ogre::ColourValue colour(0, 0, 0, 0);
            if (inside(x, y))
                colour = edge ? Ogre::ColourValue::Black : Ogre::ColourValue::White;
            image.setColourAt(colour, x, y, 0);
        }
    image.save(file);
}

void writeGammaCalibrationPicture(const std::string& file)
{
    const unsigned size = 256;
    const unsigned steps = 8;
    const unsigned stepWidth = size / steps;
    // The squares of the dark field, from 2 to 8 per cent grey.
    const unsigned squares = 4;
    const unsigned squareSide = size / (2 * squares);
    Ogre::Image image(Ogre::PF_BYTE_RGBA, size, size);
    for (unsigned y = 0; y < size; ++y)
    {
        for (unsigned x = 0; x < size; ++x)
        {
            float grey = 0.0f;
            // The top half holds eight steps, each 32 pixels wide, with grey x / 32 / 7; so x =
            // 100 gives step 3 and grey about 0.43.
            if (y < size / 2)
                grey = static_cast<float>(x / stepWidth) / (steps - 1);
            else
            {
                const unsigned square = x / (size / squares);
                const unsigned inX = x % (size / squares);
                const unsigned inY = y - size / 2;
                const unsigned margin = (size / squares - squareSide) / 2;
                // Each 64-pixel quarter of the bottom half holds a 32-pixel square, 16 pixels in
                // from its sides and spanning rows 48 to 79 of that half. The squares are greyed
                // 0.02 to 0.08 by quarter.
                const bool inside = inX >= margin && inX < margin + squareSide && inY >= size / 4 - squareSide / 2 &&
                                    inY < size / 4 + squareSide / 2;
                if (inside)
                    grey = 0.02f * (square + 1);
            }
            image.setColourAt(Ogre::ColourValue(grey, grey, grey), x, y, 0);
        }
    }
    image.save(file);
}

} // namespace game_data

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
            const float distance = std::hypot(x - centre, y - centre) / centre;
            const float alpha = std::max(0.0f, 1.0f - distance);
            image.setColourAt(Ogre::ColourValue(1, 1, 1, alpha * alpha), x, y, 0);
        }
    }
    image.save(file);
}

} // namespace game_data

#include "tools/game_data/InsanitySounds.h"

#include "tools/game_data/Generation.h"

#include <cmath>

#include <Ogre.h>

#include "tools/game_data/SoundWriter.h"

namespace game_data
{

namespace
{


// A thin tone that loops cleanly: whole periods in the length.
float beep(float t)
{
    return 0.35f * std::sin(2 * PI * 1000 * t);
}

// Radio interference: a hum broken by crackles, from a fixed sequence.
float interference(float t)
{
    const unsigned step = static_cast<unsigned>(t * 4000);
    const unsigned hash = (step * 2654435761u) >> 16;
    const float crackle = ((hash & 0xff) / 255.0f - 0.5f) * ((hash & 0x300) ? 0.2f : 0.9f);
    return 0.3f * std::sin(2 * PI * 50 * t) + 0.5f * crackle;
}

// A pale face in the dark: an oval with hollow eyes and mouth, set differently
// in each of the four pictures.
void writePossessedPicture(const std::string& file, int index)
{
    const unsigned size = 128;
    const float tilt = 0.15f * (index - 1.5f);
    const float mouth = 0.08f + 0.04f * index;
    Ogre::Image image(Ogre::PF_BYTE_RGBA, size, size);
    for (unsigned y = 0; y < size; ++y)
        for (unsigned x = 0; x < size; ++x)
        {
            const float u = (x + 0.5f) / size - 0.5f + tilt * ((y + 0.5f) / size - 0.5f);
            const float v = (y + 0.5f) / size - 0.5f;
            const bool face = (u * u) / 0.09f + (v * v) / 0.16f < 1;
            const bool eye = std::pow(std::fabs(u) - 0.12f, 2) + std::pow(v + 0.08f, 2) < 0.004f;
            const bool mouthHole = std::fabs(u) < 0.1f && std::fabs(v - 0.2f) < mouth / 2;
            float grey = face && !eye && !mouthHole ? 0.85f : 0.0f;
            image.setColourAt(Ogre::ColourValue(grey, grey * 0.95f, grey * 0.9f, face ? 1.0f : 0.0f), x, y, 0);
        }
    image.save(file);
}

} // namespace

void writeInsanitySounds(const std::string& resourcesFolder)
{
    writeMonoSound(resourcesFolder + "/Sounds/beep.ogg", 1.0f, beep);
    writeMonoSound(resourcesFolder + "/Sounds/interference.ogg", 1.0f, interference);
    for (int i = 0; i < 4; ++i)
        writePossessedPicture(resourcesFolder + "/Textures/possessed" + std::to_string(i) + ".png", i);
}

} // namespace game_data

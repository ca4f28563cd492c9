/*
 * Builds the Blind's and the Statue's sounds from two signal shapes and writes the statue clone's
 * moving figure. drone mixes sine partials of equal weight and scales them by a slow pulse. glide
 * sweeps one tone straight from a start frequency to an end frequency while it fades.
 * writeBlindStatueSounds writes every sound into "Sounds" first, then the figure into "Meshes". No
 * call depends on another's output.
 */
#include "tools/game_data/BlindStatueSounds.h"

#include "tools/game_data/Generation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "tools/game_data/SoundWriter.h"

#include "tools/game_data/SkeletonWriter.h"

namespace game_data
{

namespace
{



// Whole cycles of every partial fit the length, so the loop has no seam.
Signal drone(std::vector<float> partials, float pulse, float level)
{
    return [=](float t) {
        float sum = 0;
        // Each partial is divided by the count, so the mix stays within ±1 before the level is
        // applied; with three partials each one adds at most a third.
        for (float partial : partials)
            sum += tone(t, partial) / partials.size();
        // The pulse factor swings between 0.5 and 1, so drone({110, 165, 220}, 4, 0.5f) peaks at
        // 0.5 and dips toward 0.25 four times a second.
        return level * sum * (0.75f + 0.25f * tone(t, pulse));
    };
}

Signal glide(float from, float to, float seconds, float fade)
{
    return [=](float t) {
        // The frequency moves linearly with t: glide(330, 660, 0.6, 3) is at 495 at 0.3 s.
        const float frequency = from + (to - from) * t / seconds;
        // With fade 3, exp(-1.8) leaves about 0.17 of the 0.7 amplitude by 0.6 s.
        return 0.7f * tone(t, frequency) * std::exp(-fade * t);
    };
}

void writeSounds(const std::string& soundsFolder)
{
    const auto path = [&](const std::string& name) { return soundsFolder + "/" + name; };
    writeMonoSound(path("blind_hearing.ogg"), 2.0f, drone({110, 165, 220}, 4, 0.5f));
    writeMonoSound(path("blind_music.ogg"), 4.0f, drone({55, 82.5f}, 0.5f, 0.4f));
    writeMonoSound(path("statue_music.ogg"), 4.0f, drone({65, 97.5f, 130}, 0.25f, 0.4f));
    writeMonoSound(path("statue_kill_mode.ogg"), 2.0f, drone({73, 146, 219}, 2, 0.6f));
    writeMonoSound(path("statue_survivor_kill.ogg"), 2.0f, drone({61, 122, 244}, 3, 0.6f));
    writeMonoSound(path("statue_near.ogg"), 2.0f, drone({40, 80}, 1, 0.7f));
    writeMonoSound(path("monster_ready.ogg"), 0.6f, glide(330, 660, 0.6f, 3));
    writeMonoSound(path("monster_snarl.ogg"), 0.8f, glide(180, 90, 0.8f, 2));
    writeMonoSound(path("statue_creation.ogg"), 1.5f, glide(60, 120, 1.5f, 1.5f));
}

void writeStatueClone(const std::string& meshFolder)
{
    // The figure leans a little differently at every moment of its poses.
    std::vector<PropKey> keys;
    // There are 22 keys, one per whole second from 0 through 21, so the last key lands on the
    // clip's 21-second end.
    for (int second = 0; second <= 21; ++second)
        keys.push_back(
            {float(second), Ogre::Vector3(0.05f * std::sin(float(second)), 0, 0.05f * std::cos(float(second) * 1.3f))});
    writeAnimatedProp(meshFolder, "statue_clone", Ogre::Vector3(0.3f, 1.0f, 0.3f), "statue_clone_mat",
                      {{"poses", 21.0f, keys}});
}

} // namespace

void writeBlindStatueSounds(const std::string& resourcesFolder)
{
    writeSounds(resourcesFolder + "/Sounds");
    writeStatueClone(resourcesFolder + "/Meshes");
}

} // namespace game_data

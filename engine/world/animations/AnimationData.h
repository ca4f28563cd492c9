#pragma once

#include <string>

namespace animations
{

// One "animation" entry: a clip of a skeleton and how it plays.
struct AnimationData
{
    std::string name;
    std::string clipName;
    std::string skeleton = "self";
    std::string soundEffect = "none";
    float morphingTime = 0;
    bool repeat = false;
    bool interrupt = true;
};

} // namespace animations

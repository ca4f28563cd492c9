#pragma once

#include <cmath>
#include <functional>
#include <string>

#include <OgreResourceGroupManager.h>
#include <OgreSkeletonSerializer.h>

namespace game_data
{

// What the generators share: the resource group everything is made in, how a
// skeleton is written, and the few pieces every generated sound is made of.
const std::string GROUP = Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
const unsigned SAMPLE_RATE = 22050;
const float PI = 3.14159265f;

// A sound as its amplitude over time in seconds.
using Signal = std::function<float(float)>;

inline void writeSkeleton(Ogre::SkeletonPtr skeleton, const std::string& file)
{
    Ogre::SkeletonSerializer().exportSkeleton(skeleton.get(), file);
}

inline float tone(float t, float frequency)
{
    return std::sin(2 * PI * frequency * t);
}

inline float decay(float t, float rate)
{
    return std::exp(-rate * t);
}

} // namespace game_data

#pragma once

#include <string>
#include <vector>

#include <OgreVector.h>

namespace game_data
{

// Writes the skeleton "puppet.skeleton" (bones "root", "bn_camera",
// "bn_head01"; clips "idle", "walk", "wave", the looping "walk45Right",
// "walk45Left", "walkStrafeRight", "walkStrafeLeft", "crouch" and the one-shots
// "jump", "fall", "land", "crouchDown", "standUp"), a skeleton of the same bones
// holding only the clip "dance", and a box mesh skinned to the first one.
void writePuppet(const std::string& meshFolder);

// One key of a clip that moves the whole prop.
struct PropKey
{
    float time;
    Ogre::Vector3 translation;
};

struct PropClip
{
    std::string name;
    float length;
    std::vector<PropKey> keys;
};

// Writes "<name>.skeleton" with the given clips on its root bone and
// "<name>.mesh", a box skinned to it.
void writeAnimatedProp(const std::string& meshFolder, const std::string& name, const Ogre::Vector3& halfExtents,
                       const std::string& material, const std::vector<PropClip>& clips);

} // namespace game_data

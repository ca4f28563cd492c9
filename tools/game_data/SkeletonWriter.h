#pragma once

#include <string>

namespace game_data
{

// Writes the skeleton "puppet.skeleton" (bones "root", "bn_camera",
// "bn_head01"; clips "idle", "walk", "wave", the looping "walk45Right",
// "walk45Left", "walkStrafeRight", "walkStrafeLeft", "crouch" and the one-shots
// "jump", "fall", "land", "crouchDown", "standUp"), a skeleton of the same bones
// holding only the clip "dance", and a box mesh skinned to the first one.
void writePuppet(const std::string& meshFolder);

} // namespace game_data

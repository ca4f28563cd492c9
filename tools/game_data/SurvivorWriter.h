#pragma once

#include <string>

namespace game_data
{

// Writes the survivors' skinned mesh "survivor.mesh" with its skeleton (the
// camera, head, right shoulder and flashlight-hand bones, one short clip per
// survivor animation name: the crouched ones squat, the death falls and lies
// on the floor), the hand flashlight "flashlight.mesh" with the lens bone
// "be_flashlight", and the survivors' sounds as mono Ogg tones.
void writeSurvivor(const std::string& meshFolder, const std::string& soundsFolder);

} // namespace game_data

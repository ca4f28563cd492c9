#pragma once

#include <string>

namespace Ogre
{
class ColourValue;
}

namespace game_data
{

// Writes a square picture of one colour; the file's extension picks the codec.
void writeFlatTexture(const std::string& file, unsigned size, const Ogre::ColourValue& colour);
// Writes a white disc that fades out towards its rim, for soft particles.
void writeSoftDiscTexture(const std::string& file, unsigned size);
// Writes the GUI skins' 32 x 32 picture of flat 8 x 8 tiles (see Ombrix_Skins.xml).
void writeGuiSkinTexture(const std::string& file);
// Writes the mouse pointer: a white arrow outlined in black on a clear 16 x 24
// picture, its tip in the top left corner.
void writeGuiPointerTexture(const std::string& file);
// Writes the gamma window's calibration picture: a row of grey steps from
// black to white above a black field holding barely lighter squares.
void writeGammaCalibrationPicture(const std::string& file);

} // namespace game_data

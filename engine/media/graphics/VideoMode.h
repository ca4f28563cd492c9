#pragma once

#include <string>
#include <vector>

namespace graphics
{

// Reading the renderer's video-mode texts. A mode reads "W x H @ 32-bit colour"
// on renderers that list a colour depth and "W x H" on OpenGL, which lists none;
// a missing colour part is accepted wherever a 32-bit one would be.
// Width and height texts that are not numbers raise boost::bad_lexical_cast.
namespace video_mode
{

const int MINIMUM_WIDTH = 1000;
const std::string DEFAULT_COLOUR = "32-bit colour";

int readWidth(const std::string& mode);
int readHeight(const std::string& mode);
// The trimmed part after "@", or "" when the mode has none.
std::string readColour(const std::string& mode);

// Modes the player may choose: wider than 1000 pixels with a 32-bit colour part.
bool isOffered(const std::string& mode);
// Modes a first start may pick: wider than 1000 pixels in exactly "32-bit colour".
bool isDefaultCandidate(const std::string& mode);
// The mode as a player reads it: the renderer pads the height to four places
// ("1366 x  768"), which reads as a fault; runs of blanks become one.
std::string shownName(const std::string& mode);
// The first start's mode: the first candidate in the renderer's order. Without
// one: "Couldn't find a compatible resolution!".
std::string chooseDefault(const std::vector<std::string>& modes);

} // namespace video_mode

} // namespace graphics

/*
 * Parses the renderer's video-mode texts by splitting on "@" for the colour part and on "x" for
 * width and height, trimming each piece. The filters and the default choice build on these
 * readers, and a width that can't be read throws from boost::lexical_cast.
 */
#include "engine/media/graphics/VideoMode.h"

#include <stdexcept>

#include <boost/algorithm/string.hpp>
#include <boost/lexical_cast.hpp>

namespace graphics
{
namespace video_mode
{

namespace
{

std::vector<std::string> split(const std::string& text, const char* separator)
{
    std::vector<std::string> pieces;
    boost::split(pieces, text, boost::is_any_of(separator));
    return pieces;
}

std::string sizePiece(const std::string& mode, std::size_t index)
{
    // For "1366 x  768 @ 32-bit colour", the part before "@" splits into "1366 " and "  768 ",
    // trimmed to "1366" and "768"; a missing piece gives "", which lexical_cast rejects.
    const std::vector<std::string> size = split(split(mode, "@").front(), "x");
    return index < size.size() ? boost::trim_copy(size[index]) : std::string();
}

} // namespace

int readWidth(const std::string& mode)
{
    return boost::lexical_cast<int>(sizePiece(mode, 0));
}

int readHeight(const std::string& mode)
{
    return boost::lexical_cast<int>(sizePiece(mode, 1));
}

std::string readColour(const std::string& mode)
{
    const std::vector<std::string> pieces = split(mode, "@");
    return pieces.size() > 1 ? boost::trim_copy(pieces[1]) : std::string();
}

std::string shownName(const std::string& mode)
{
    std::string shown;
    for (char c : mode)
        if (c != ' ' || shown.empty() || shown.back() != ' ')
            shown += c;
    return shown;
}

bool isOffered(const std::string& mode)
{
    const std::string colour = readColour(mode);
    // A mode ending in "@" with nothing after it fails, because only a mode with no "@" at all
    // counts as colourless; any colour starting with "32" passes.
    const bool colourFits = colour.empty() ? mode.find('@') == std::string::npos
                                           : boost::starts_with(colour, "32");
    // Strictly greater, so a mode exactly 1000 wide is not offered.
    return readWidth(mode) > MINIMUM_WIDTH && colourFits;
}

bool isDefaultCandidate(const std::string& mode)
{
    const bool colourFits = mode.find('@') == std::string::npos || readColour(mode) == DEFAULT_COLOUR;
    return colourFits && readWidth(mode) > MINIMUM_WIDTH;
}

std::string chooseDefault(const std::vector<std::string>& modes)
{
    for (const std::string& mode : modes)
    {
        if (isDefaultCandidate(mode))
            return mode;
    }
    throw std::runtime_error("Couldn't find a compatible resolution!");
}

} // namespace video_mode
} // namespace graphics

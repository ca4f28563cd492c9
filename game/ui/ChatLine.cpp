/*
 * Builds and takes apart the chat lines shared between players. Typed text is cleaned before it
 * leaves the edit box, a line is put together from a colour, a name, the separator and the text,
 * and the host can take the typed part back out of a line a client sent before rebuilding it.
 */
#include "game/ui/ChatLine.h"

#include <algorithm>

#include "game/session/Utf8Text.h"

namespace tolvek
{

namespace
{

const char* const COLOURS[] = {"#0088ff", "#ff0000", "#00ff00", "#ff8800", "#aaaa00"};
const char* const OTHER_COLOUR = "#cccccc";

} // namespace

std::string cleanTypedText(const std::string& text)
{
    std::string kept = dropInvalidUtf8(text);
    // Lines carry '#' colour codes at their start and in the separator, so a typed '#' is removed
    // rather than passed on as one.
    kept.erase(std::remove(kept.begin(), kept.end(), '#'), kept.end());
    // The cut comes after removal, so the byte limit counts only what stays, and a character is
    // never split.
    return utf8PrefixWithin(kept, CHAT_TEXT_BYTES);
}

std::string chatColour(int playerId)
{
    // Ids 0 to 4 get their own colour; any other id, such as -1 or 7, gets the shared one.
    if (playerId < 0 || playerId >= static_cast<int>(sizeof(COLOURS) / sizeof(COLOURS[0])))
        return OTHER_COLOUR;
    return COLOURS[playerId];
}

std::string chatLine(int playerId, const std::string& name, const std::string& typed)
{
    return chatColour(playerId) + name + CHAT_SEPARATOR_TEXT + typed;
}

std::string typedPart(const std::string& line)
{
    const std::string separator = CHAT_SEPARATOR_TEXT;
    const std::size_t at = line.find(separator);
    // For a line built by chatLine(1, "Ann", "hi") this gives "hi".
    return at == std::string::npos ? line : line.substr(at + separator.size());
}

std::vector<std::string> chatPieces(const std::string& line)
{
    return utf8Pieces(line, CHAT_PIECE_CHARACTERS);
}

} // namespace tolvek

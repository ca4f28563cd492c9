#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tolvek
{

// What one line may carry, in bytes: the host refuses more.
const std::size_t CHAT_TEXT_BYTES = 200;
const std::size_t CHAT_PIECE_CHARACTERS = 95;
const std::size_t CHAT_PIECES_SHOWN = 9;
const char* const CHAT_SEPARATOR_TEXT = ": #cccccc";

// What may stay in the chat's edit box: no "#", whole characters only, at
// most 200 bytes of them.
std::string cleanTypedText(const std::string& text);
// The colour code of a sender's player id.
std::string chatColour(int playerId);
// The line every copy shows: colour, name, the grey separator, the text.
std::string chatLine(int playerId, const std::string& name, const std::string& typed);
// What was typed in a line, or the whole text when it has no separator.
std::string typedPart(const std::string& line);
// The line cut into pieces the chat window shows one a row.
std::vector<std::string> chatPieces(const std::string& line);

} // namespace tolvek

#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tolvek
{

// Texts typed by players are cut only between characters; what a limit
// counts (characters or bytes) is the caller's.

// Whole characters only: no stray continuation byte, no cut sequence, no
// over-long form, nothing beyond U+10FFFF and no surrogate.
bool isValidUtf8(const std::string& text);
// The number of characters of a valid text.
std::size_t utf8Length(const std::string& text);
// The longest start of a valid text that ends on a character boundary and
// holds at most bytes bytes.
std::string utf8PrefixWithin(const std::string& text, std::size_t bytes);
// The valid text cut into pieces of count characters, the last one shorter;
// an empty text gives one empty piece.
std::vector<std::string> utf8Pieces(const std::string& text, std::size_t count);
// The text with every invalid byte left out.
std::string dropInvalidUtf8(const std::string& text);

} // namespace tolvek

/*
 * Walks UTF-8 text one character at a time. sequenceLength decides whether a valid sequence starts
 * at a byte and how long it is; byteOffset steps over characters with it, moving one byte past
 * anything invalid so every walk advances. Validation and dropping reject or skip invalid bytes,
 * while counting, prefixing and splitting treat each invalid byte as one character.
 */
#include "game/session/Utf8Text.h"

namespace tolvek
{

namespace
{

bool isContinuation(unsigned char byte)
{
    // Continuation bytes look like 10xxxxxx: 0xA9 & 0xC0 is 0x80.
    return (byte & 0xC0) == 0x80;
}

// The length of the valid sequence that starts at `at`, or 0.
std::size_t sequenceLength(const std::string& text, std::size_t at)
{
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    unsigned long code = 0;
    if (lead < 0x80)
        return 1;
    // Leads 0xC0 and 0xC1 could only start over-long two-byte forms, so two-byte leads begin at
    // 0xC2.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, code = lead & 0x07;
    else
        return 0;
    if (at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i)
    {
        const unsigned char byte = static_cast<unsigned char>(text[at + i]);
        if (!isContinuation(byte))
            return 0;
        // Each continuation adds six bits: E2 82 AC builds 0x2, then 0x82, then 0x20AC.
        code = (code << 6) | (byte & 0x3F);
    }
    // E0 80 80 decodes to 0, below 0x800, and is refused as over-long.
    const bool overLong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overLong || surrogate || code > 0x10FFFF)
        return 0;
    return length;
}

// The byte where the character after `count` whole ones starts.
std::size_t byteOffset(const std::string& text, std::size_t from, std::size_t count)
{
    std::size_t at = from;
    for (std::size_t i = 0; i < count && at < text.size(); ++i)
    {
        const std::size_t length = sequenceLength(text, at);
        at += length == 0 ? 1 : length;
    }
    return at;
}

} // namespace

bool isValidUtf8(const std::string& text)
{
    for (std::size_t at = 0; at < text.size();)
    {
        const std::size_t length = sequenceLength(text, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

std::size_t utf8Length(const std::string& text)
{
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at = byteOffset(text, at, 1))
        ++count;
    return count;
}

std::string utf8PrefixWithin(const std::string& text, std::size_t bytes)
{
    std::size_t end = 0;
    while (end < text.size())
    {
        const std::size_t next = byteOffset(text, end, 1);
        // For "aé" and a limit of 2 bytes the result is "a", since é ends at byte 3.
        if (next > bytes)
            break;
        end = next;
    }
    return text.substr(0, end);
}

std::vector<std::string> utf8Pieces(const std::string& text, std::size_t count)
{
    std::vector<std::string> pieces;
    std::size_t at = 0;
    do
    {
        const std::size_t end = byteOffset(text, at, count);
        pieces.push_back(text.substr(at, end - at));
        at = end;
    } while (at < text.size());
    return pieces;
}

std::string dropInvalidUtf8(const std::string& text)
{
    std::string kept;
    for (std::size_t at = 0; at < text.size();)
    {
        const std::size_t length = sequenceLength(text, at);
        if (length != 0)
            kept.append(text, at, length);
        // Skipping one byte at a time keeps a valid character after a bad byte: FF 41 keeps A.
        at += length == 0 ? 1 : length;
    }
    return kept;
}

} // namespace tolvek

/*
 * Turns a Packet into its text and back, and moves a serialized record into and out of the payload
 * by compression. toString writes the optional opening delimiter, the label, a space, the id, a
 * space, the payload and the closing delimiter; fromString checks the frame, parses both numbers
 * strictly and keeps the rest as the payload. Subclasses choose the framing through delimiters and
 * the inflate cap through payloadLimit.
 */
#include "engine/network/network/Packet.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace network
{

namespace
{

const char SEPARATOR = ' ';

// A signed 32-bit decimal: an optional sign, then digits only.
bool parseInt(const char* first, const char* last, int& value)
{
    bool negative = false;
    if (first != last && (*first == '+' || *first == '-'))
    {
        negative = *first == '-';
        ++first;
    }
    if (first == last)
        return false;
    std::int64_t magnitude = 0;
    for (; first != last; ++first)
    {
        if (*first < '0' || *first > '9')
            return false;
        magnitude = magnitude * 10 + (*first - '0');
        // Checked after each digit, so a long run of digits cannot overflow the 64-bit sum.
        if (magnitude > std::int64_t(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    const std::int64_t result = negative ? -magnitude : magnitude;
    if (result > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(result);
    return true;
}

// The next space in [from, end), or end.
std::size_t spaceBefore(const std::string& text, std::size_t from, std::size_t end)
{
    const std::size_t space = text.find(SEPARATOR, from);
    return space < end ? space : end;
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

bool Packet::delimiters(std::pair<std::string, std::string>&) const
{
    return false;
}

std::string Packet::toString() const
{
    std::pair<std::string, std::string> frame;
    const bool framed = delimiters(frame);
    std::string text;
    // 24 covers two ints of up to 11 characters each, plus two separators.
    text.reserve(frame.first.size() + 24 + payloadBytes.size() + frame.second.size());
    if (framed)
        text += frame.first;
    text += std::to_string(labelValue);
    text += SEPARATOR;
    text += std::to_string(idValue);
    text += SEPARATOR;
    text += payloadBytes;
    if (framed)
        text += frame.second;
    return text;
}

bool Packet::fromString(std::string text)
{
    // Parsed where it lies: a datagram's payload is copied once, into place.
    std::size_t begin = 0;
    std::size_t end = text.size();
    std::pair<std::string, std::string> frame;
    if (delimiters(frame))
    {
        // The size check keeps prefix and suffix from sharing characters.
        if (text.size() < frame.first.size() + frame.second.size() || !startsWith(text, frame.first) ||
            !endsWith(text, frame.second))
            return false;
        begin = frame.first.size();
        end -= frame.second.size();
    }
    const char* data = text.data();
    const std::size_t labelEnd = spaceBefore(text, begin, end);
    int label;
    if (!parseInt(data + begin, data + labelEnd, label))
        return false;
    labelValue = label;
    if (labelEnd == end)
        return false; // no id
    const std::size_t idEnd = spaceBefore(text, labelEnd + 1, end);
    int id;
    if (!parseInt(data + labelEnd + 1, data + idEnd, id))
        return false;
    idValue = id;
    text.erase(end);
    // Example: "5 12 abc" gives labelEnd 1 and idEnd 4, so erasing 5 characters leaves "abc"; with
    // "5 12", idEnd equals end and the min leaves an empty payload.
    text.erase(0, std::min(idEnd + 1, end));
    payloadBytes.swap(text);
    return true;
}

// Example: "ab cd" returns "ab" and leaves "cd"; text without a space is returned whole and left
// empty.
std::string Packet::readToken(std::string& text)
{
    const std::size_t space = text.find(SEPARATOR);
    std::string token;
    if (space == std::string::npos)
    {
        token.swap(text);
        return token;
    }
    token = text.substr(0, space);
    text.erase(0, space + 1);
    return token;
}

void Packet::compressPayload(const std::string& archive)
{
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt)
    {
        // Cleared on each attempt so a failed try leaves no partial bytes; after ATTEMPTS (5)
        // failures the build throws.
        payloadBytes.clear();
        if (boost_wrapper::compress(archive, payloadBytes, COMPRESSION_LEVEL))
            return;
    }
    throw std::runtime_error("Failed building packet!");
}

bool Packet::inflatePayload(std::string& archive) const
{
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt)
    {
        archive.clear();
        // payloadLimit caps how far the archive may inflate; false after five failed attempts.
        if (boost_wrapper::decompress(payloadBytes, archive, payloadLimit()))
            return true;
    }
    return false;
}

void Packet::checkSource(const Sendable* object)
{
    if (object == nullptr)
        throw std::runtime_error("Tried to build packet from a null object!");
}

void Packet::failSerializing()
{
    throw std::runtime_error("Failed serializing object for packet!");
}

void Packet::checkTarget(const Sendable* object) const
{
    if (object == nullptr)
        throw std::runtime_error("Packet tried to build into a null object!");
    // The target's label must match the packet's, so a record is never read into another class.
    if (object->label() != labelValue)
        throw std::runtime_error("Packet tried to build an object into the wrong class! Source label = " +
                                 std::to_string(labelValue) + ", Dest label = " + std::to_string(object->label()));
}

} // namespace network

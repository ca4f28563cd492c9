#include "engine/network/network/Packet.h"

#include <cstdint>
#include <limits>

namespace network
{

namespace
{

const char SEPARATOR = ' ';

// A signed 32-bit decimal: an optional sign, then digits only.
bool parseInt(const std::string& token, int& value)
{
    std::size_t position = 0;
    bool negative = false;
    if (!token.empty() && (token[0] == '+' || token[0] == '-'))
    {
        negative = token[0] == '-';
        position = 1;
    }
    if (position == token.size())
        return false;
    std::int64_t magnitude = 0;
    for (; position < token.size(); ++position)
    {
        const char digit = token[position];
        if (digit < '0' || digit > '9')
            return false;
        magnitude = magnitude * 10 + (digit - '0');
        if (magnitude > std::int64_t(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    const std::int64_t result = negative ? -magnitude : magnitude;
    if (result > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(result);
    return true;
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
    std::pair<std::string, std::string> frame;
    if (delimiters(frame))
    {
        if (!startsWith(text, frame.first) || !endsWith(text, frame.second))
            return false;
        text.erase(0, frame.first.size());
        text.erase(text.rfind(frame.second), frame.second.size());
    }
    try
    {
        int value;
        if (!parseInt(readToken(text), value))
            return false;
        labelValue = value;
        if (!parseInt(readToken(text), value))
            return false;
        idValue = value;
    }
    catch (const std::exception&)
    {
        return false;
    }
    payloadBytes.swap(text);
    return true;
}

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
        if (boost_wrapper::decompress(payloadBytes, archive, payloadLimit()))
            return true;
    }
    return false;
}

void Packet::checkTarget(bool empty, int objectLabel) const
{
    if (empty)
        throw std::runtime_error("Packet tried to build into a null object!");
    if (objectLabel != labelValue)
        throw std::runtime_error("Packet tried to build an object into the wrong class! Source label = " +
                                 std::to_string(labelValue) + ", Dest label = " + std::to_string(objectLabel));
}

} // namespace network

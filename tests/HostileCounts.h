#pragma once

// Archives whose last collection count lies: the count claims as many
// elements as the bytes after it could be, and those bytes are filler.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/boost_wrapper/BinaryIArchive.h"
#include "engine/core/boost_wrapper/BinaryOArchive.h"

namespace test_support
{

template <class T>
std::string archived(const T& object)
{
    std::string out;
    boost_wrapper::BinaryOArchive archive(out);
    archive << object;
    return out;
}

// Reads a T; false when the archive is refused.
template <class T>
bool readsAs(const std::string& bytes)
{
    try
    {
        T object;
        boost_wrapper::BinaryIArchive archive(bytes);
        archive >> object;
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

// The archive of an empty T, whose last collection's count sits countFromEnd
// bytes before its end, then lead (the element's class information, if any),
// then filler up to size bytes. Each archive claims
// one element for every `share` bytes left, for share 1 (the most a count
// could claim) up to 64.
template <class T>
std::vector<std::string> hostileArchives(std::size_t countFromEnd, const std::string& lead, const std::string& filler,
                                         std::size_t size)
{
    std::string base = archived(T());
    const std::size_t at = base.size() - countFromEnd;
    base += lead;
    while (base.size() < size)
        base += filler;
    const std::size_t left = base.size() - at - sizeof(std::uint32_t);
    std::vector<std::string> archives;
    for (std::uint32_t share = 1; share <= 64; share *= 2)
    {
        const std::uint32_t count = static_cast<std::uint32_t>(left / share);
        std::string bytes = base;
        std::memcpy(&bytes[at], &count, sizeof count);
        archives.push_back(bytes);
    }
    return archives;
}

} // namespace test_support

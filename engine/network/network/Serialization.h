#pragma once

#include <string>

#include "engine/core/boost_wrapper/BinaryIArchive.h"
#include "engine/core/boost_wrapper/BinaryOArchive.h"

namespace network
{

// The archive bytes of one record, written as the archive's one object.
template <class T>
void serialize(const T& object, std::string& out)
{
    std::string bytes;
    {
        boost_wrapper::BinaryOArchive archive(bytes);
        archive << object;
    }
    out.swap(bytes);
}

// Reads one record from archive bytes; bytes after it are ignored. Throws
// (an std::exception) on anything it cannot read.
template <class T>
void deserialize(const std::string& data, T& object)
{
    boost_wrapper::BinaryIArchive archive(data);
    archive >> object;
}

} // namespace network

#pragma once

// Archive bytes spelled out by hand: the numbers of a 32-bit little-endian
// writer and the class information Boost writes before an object.

#include <cstdint>
#include <cstring>
#include <string>

namespace archive_bytes
{

inline std::string raw(const void* data, std::size_t size)
{
    return std::string(static_cast<const char*>(data), size);
}
inline std::string i32(std::int32_t value)
{
    return raw(&value, 4);
}
inline std::string u32(std::uint32_t value)
{
    return raw(&value, 4);
}
inline std::string i16(std::int16_t value)
{
    return raw(&value, 2);
}
inline std::string u64(std::uint64_t value)
{
    return raw(&value, 8);
}
inline std::string f32(float value)
{
    return raw(&value, 4);
}
inline std::string boolean(bool value)
{
    return std::string(1, value ? '\1' : '\0');
}
inline std::string text(const std::string& value)
{
    return u32(static_cast<std::uint32_t>(value.size())) + value;
}

// The header: signature, library version 10, the four sizes and the probe.
inline std::string header()
{
    return text("serialization::archive") + std::string("\x0a\0\x04\x04\x04\x08", 6) + i32(1);
}
// A class's information, written before its first object in an archive.
inline std::string classInfo(bool tracked, std::uint32_t version = 0)
{
    return boolean(tracked) + u32(version);
}
// The class information of a shared pointer type: never tracked, version 1.
inline std::string sharedPointerInfo()
{
    return classInfo(false, 1);
}
// The archive's one record, written by reference.
inline std::string untrackedRecord()
{
    return header() + classInfo(false);
}
inline std::string trackedRecord()
{
    return header() + classInfo(true) + u32(0);
}
// A pointer's class id, then (first time only) its class information.
inline std::string firstPointer(std::int16_t classId, bool tracked)
{
    return i16(classId) + classInfo(tracked);
}
inline std::string nullPointer()
{
    return i16(-1);
}
// A collection's count, and the version of its items where Boost writes one.
inline std::string count(std::uint32_t items)
{
    return u32(items);
}
inline std::string itemVersion(std::uint32_t version)
{
    return u32(version);
}

} // namespace archive_bytes

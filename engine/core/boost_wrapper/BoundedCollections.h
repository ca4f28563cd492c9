#pragma once

// Lists and vectors read from a BinaryIArchive. Boost's own loaders size the
// collection to its count before reading an element, so a peer's count alone
// could cost many times the bytes it sent. These read the same bytes, but hold
// the count against the bytes left at the element's smallest encoding, and
// make elements only as they are read. Boost finds them by argument-dependent
// lookup and prefers them to its own, which take any archive.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <boost/serialization/item_version_type.hpp>
#include <boost/shared_ptr.hpp>

namespace boost_wrapper
{

// The fewest bytes one T takes in the archive. A record is taken to have at
// least one byte of fields.
template <class T, class = void>
struct SmallestEncoding : std::integral_constant<std::size_t, 1>
{
};
template <class T>
struct SmallestEncoding<T, std::enable_if_t<std::is_arithmetic<T>::value>>
    : std::integral_constant<std::size_t, sizeof(T)>
{
};
// Enums are written as an int; strings and collections start with a 32-bit
// length or count; a pointer may be null, which is its 16-bit class id alone.
template <class T>
struct SmallestEncoding<T, std::enable_if_t<std::is_enum<T>::value>> : std::integral_constant<std::size_t, 4>
{
};
template <>
struct SmallestEncoding<std::string> : std::integral_constant<std::size_t, 4>
{
};
template <class U, class Allocator>
struct SmallestEncoding<std::vector<U, Allocator>> : std::integral_constant<std::size_t, 4>
{
};
template <class U, class Allocator>
struct SmallestEncoding<std::list<U, Allocator>> : std::integral_constant<std::size_t, 4>
{
};
template <class U>
struct SmallestEncoding<U*> : std::integral_constant<std::size_t, 2>
{
};
template <class U>
struct SmallestEncoding<boost::shared_ptr<U>> : std::integral_constant<std::size_t, 2>
{
};
template <class U>
struct SmallestEncoding<std::shared_ptr<U>> : std::integral_constant<std::size_t, 2>
{
};

// What a vector of elements may reserve before they arrive, per byte left.
const std::size_t ROOM_PER_BYTE_LEFT = 8;

template <class U, class Allocator>
void load(BinaryIArchive& archive, std::list<U, Allocator>& list, const unsigned int /*version*/)
{
    static_assert(std::is_default_constructible<U>::value, "list elements are read in place");
    std::size_t count = archive.readCount(SmallestEncoding<U>::value);
    boost::serialization::item_version_type itemVersion;
    archive >> itemVersion;
    list.clear();
    for (; count > 0; --count)
    {
        list.emplace_back();
        archive >> list.back();
    }
}

// Boost's loader for std::vector<bool> reads one byte per element into bits.
template <class U, class Allocator>
std::enable_if_t<!std::is_same<U, bool>::value>
load(BinaryIArchive& archive, std::vector<U, Allocator>& vector, const unsigned int /*version*/)
{
    if constexpr (BinaryIArchive::use_array_optimization::apply<U>::value)
    {
        // Numbers come as one block after the count.
        const std::size_t count = archive.readCount(sizeof(U));
        vector.resize(count);
        if (count > 0)
            archive.load_binary(vector.data(), count * sizeof(U));
    }
    else
    {
        static_assert(std::is_default_constructible<U>::value, "vector elements are read in place");
        const std::size_t count = archive.readCount(SmallestEncoding<U>::value);
        boost::serialization::item_version_type itemVersion;
        archive >> itemVersion;
        vector.clear();
        // Room at first for at most eight bytes of elements per byte left (all
        // of them, for numbers, strings and pointers); past that the vector
        // grows as elements arrive, never past the count.
        vector.reserve(std::min(count, ROOM_PER_BYTE_LEFT * archive.bytesLeft() / sizeof(U)));
        while (vector.size() < count)
        {
            if (vector.size() == vector.capacity())
                vector.reserve(std::min(count, 2 * vector.capacity() + 1));
            vector.emplace_back();
            archive >> vector.back();
        }
    }
}

} // namespace boost_wrapper

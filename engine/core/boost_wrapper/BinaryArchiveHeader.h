#pragma once

#include <cstdint>

namespace boost_wrapper
{

// What the header of our binary archives holds: the archive signature, the
// archive library version and the sizes of a 32-bit little-endian writer.
namespace binary_archive_header
{
const char SIGNATURE[] = "serialization::archive";
const std::uint16_t LIBRARY_VERSION = 10;
const std::uint8_t SIZE_OF_INT = 4;
const std::uint8_t SIZE_OF_LONG = 4;
const std::uint8_t SIZE_OF_FLOAT = 4;
const std::uint8_t SIZE_OF_DOUBLE = 8;
const std::int32_t BYTE_ORDER_PROBE = 1;
} // namespace binary_archive_header

} // namespace boost_wrapper

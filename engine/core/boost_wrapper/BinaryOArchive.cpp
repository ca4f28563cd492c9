/*
 * Writes the layout BinaryIArchive reads: the header goes out in the constructor, then every
 * primitive is appended raw, in machine byte order, to the caller's string. Boost's bookkeeping
 * values are narrowed to fixed widths so the bytes do not depend on the platform's integer sizes.
 */
#include "engine/core/boost_wrapper/BinaryOArchive.h"

#include <cstring>
#include <limits>

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/predef/other/endian.h>

#include "engine/core/boost_wrapper/BinaryArchiveHeader.h"

static_assert(BOOST_ENDIAN_LITTLE_BYTE, "the archive is written in the machine's byte order");

namespace boost_wrapper
{

namespace header = binary_archive_header;

// The order and widths here are exactly what readHeader checks: signature as a length-prefixed
// string, 16-bit version, four size bytes, 32-bit probe.
BinaryOArchive::BinaryOArchive(std::string& out)
    : common_oarchive<BinaryOArchive>(0), out(out)
{
    save(std::string(header::SIGNATURE));
    save(header::LIBRARY_VERSION);
    save(header::SIZE_OF_INT);
    save(header::SIZE_OF_LONG);
    save(header::SIZE_OF_FLOAT);
    save(header::SIZE_OF_DOUBLE);
    save(header::BYTE_ORDER_PROBE);
}

void BinaryOArchive::save_binary(const void* data, std::size_t size)
{
    out.append(static_cast<const char*>(data), size);
}

void BinaryOArchive::save_override(const boost::archive::version_type& value)
{
    save(static_cast<std::uint32_t>(value));
}

void BinaryOArchive::save_override(const boost::archive::class_id_type& value)
{
    // Class ids are 16 bits, so null is written as -1 and the reader refuses anything else but its
    // pointer's own class.
    save(static_cast<std::int16_t>(value));
}

void BinaryOArchive::save_override(const boost::archive::class_id_reference_type& value)
{
    save(static_cast<std::int16_t>(value));
}

void BinaryOArchive::save_override(const boost::archive::object_id_type& value)
{
    save(static_cast<std::uint32_t>(value));
}

void BinaryOArchive::save_override(const boost::archive::object_reference_type& value)
{
    save(static_cast<std::uint32_t>(value));
}

void BinaryOArchive::save_override(const boost::archive::tracking_type& value)
{
    save(static_cast<bool>(value));
}

void BinaryOArchive::save_override(const boost::archive::class_name_type& value)
{
    save(std::string(value.t));
}

// Collection counts share the string length's 32-bit width and its overflow check.
void BinaryOArchive::save_override(const boost::serialization::collection_size_type& value)
{
    writeLength(value);
}

void BinaryOArchive::save_override(const boost::serialization::item_version_type& value)
{
    save(static_cast<std::uint32_t>(value));
}

void BinaryOArchive::save(const bool& value)
{
    // Only 0 and 1 are written, the two bytes the reader accepts for a bool.
    save(static_cast<std::uint8_t>(value ? 1 : 0));
}

void BinaryOArchive::save(const std::string& text)
{
    writeLength(text.size());
    save_binary(text.data(), text.size());
}

void BinaryOArchive::writeLength(std::size_t length)
{
    // Throws before writing the length, but bytes appended earlier stay in out.
    if (length > std::numeric_limits<std::uint32_t>::max())
        throw boost::archive::archive_exception(boost::archive::archive_exception::output_stream_error,
                                                "length beyond 32 bits");
    save(static_cast<std::uint32_t>(length));
}

} // namespace boost_wrapper

// Instantiates Boost's serializer map for this archive type from the included implementation.
template class boost::archive::detail::archive_serializer_map<boost_wrapper::BinaryOArchive>;

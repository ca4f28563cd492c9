/*
 * Reads the layout BinaryOArchive writes, checking the header in the constructor before anything
 * else. Every primitive goes through load_binary, which refuses to pass the end. A stack of
 * frames, pushed by load_object and load_pointer, tells the class id, object id and version
 * overrides which serializer is being read and whether through a pointer. The position of a
 * serializer in classes is the class id the checks expect, and objects records each tracked object
 * with how it was read and whether it is finished.
 */
#include "engine/core/boost_wrapper/BinaryIArchive.h"

#include <algorithm>
#include <cstring>

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/detail/basic_iserializer.hpp>
#include <boost/archive/detail/basic_pointer_iserializer.hpp>
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/predef/other/endian.h>

#include "engine/core/boost_wrapper/BinaryArchiveHeader.h"

static_assert(BOOST_ENDIAN_LITTLE_BYTE, "the archive is read in the machine's byte order");

namespace boost_wrapper
{

namespace header = binary_archive_header;
using boost::archive::archive_exception;
using boost::archive::detail::basic_iserializer;
using boost::archive::detail::basic_pointer_iserializer;

// Keeps pointers into the caller's data without copying it; reading the header here makes a bad
// archive throw before any object is loaded.
BinaryIArchive::BinaryIArchive(const char* data, std::size_t size)
    : common_iarchive<BinaryIArchive>(0), next(data), end(data + size)
{
    readHeader();
}

BinaryIArchive::BinaryIArchive(const std::string& data)
    : BinaryIArchive(data.data(), data.size())
{
}

BinaryIArchive::~BinaryIArchive() = default;

void BinaryIArchive::readHeader()
{
    // The signature is 22 characters, and sizeof also counts the terminating null (23), hence the
    // minus one.
    const std::size_t signatureLength = sizeof header::SIGNATURE - 1;
    // readLength has already held the length within the bytes left, and memcmp runs only once the
    // length matched, so it never reads past the end.
    if (readLength() != signatureLength || std::memcmp(next, header::SIGNATURE, signatureLength) != 0)
        throw archive_exception(archive_exception::invalid_signature);
    next += signatureLength;

    std::uint16_t version;
    load(version);
    if (version != header::LIBRARY_VERSION)
        throw archive_exception(archive_exception::unsupported_version);
    set_library_version(boost::serialization::library_version_type(version));

    // The four sizes come as raw bytes; the probe reads as 1 only when the writer used this byte
    // order.
    std::uint8_t sizes[4];
    load_binary(sizes, sizeof sizes);
    std::int32_t probe;
    load(probe);
    if (sizes[0] != header::SIZE_OF_INT || sizes[1] != header::SIZE_OF_LONG ||
        sizes[2] != header::SIZE_OF_FLOAT || sizes[3] != header::SIZE_OF_DOUBLE ||
        probe != header::BYTE_ORDER_PROBE)
        throw archive_exception(archive_exception::incompatible_native_format);
}

void BinaryIArchive::load_binary(void* data, std::size_t size)
{
    // The check comes before the copy, so a short archive throws with next unmoved; a zero size
    // skips memcpy altogether.
    if (size > bytesLeft())
        throw archive_exception(archive_exception::input_stream_error, "archive too short");
    if (size > 0)
        std::memcpy(data, next, size);
    next += size;
}

// Each serializer is appended only the first time it is seen, so its position stays the class id
// the checks expect.
void BinaryIArchive::register_basic_serializer(const basic_iserializer& serializer)
{
    if (classIndex(&serializer) < 0)
        classes.push_back(&serializer);
    common_iarchive<BinaryIArchive>::register_basic_serializer(serializer);
}

void BinaryIArchive::load_object(void* object, const basic_iserializer& serializer)
{
    if (classIndex(&serializer) < 0)
        classes.push_back(&serializer);
    // The first object of its own class that a pointer reads is the one it made.
    if (!frames.empty())
    {
        Frame& parent = frames.back();
        // The pointer frame records the address its serializer constructed, so a later failure in
        // that pointer's load can destroy it.
        if (parent.pointer && parent.built == nullptr && parent.serializer == &serializer)
            parent.built = object;
    }

    // This frame is not a pointer frame, so any non-null class id read inside it is refused.
    frames.push_back(Frame{&serializer, false, nullptr, -1});
    try
    {
        common_iarchive<BinaryIArchive>::load_object(object, serializer);
    }
    catch (...)
    {
        frames.pop_back();
        throw;
    }
    // Only a fully read object is marked complete, and later references to it require that.
    if (frames.back().newObject >= 0)
        objects[frames.back().newObject].complete = true;
    frames.pop_back();
}

const basic_pointer_iserializer*
BinaryIArchive::load_pointer(void*& object, const basic_pointer_iserializer* expected,
                             const basic_pointer_iserializer* (*finder)(
                                 const boost::serialization::extended_type_info&))
{
    // With no expected serializer the frame holds null, so a version or non-null class id read
    // inside it is refused.
    const basic_iserializer* serializer = expected ? &expected->get_basic_serializer() : nullptr;
    frames.push_back(Frame{serializer, true, nullptr, -1});
    const basic_pointer_iserializer* result;
    try
    {
        result = common_iarchive<BinaryIArchive>::load_pointer(object, expected, finder);
    }
    catch (...)
    {
        // Nothing owns a half-read object yet: the smart pointer gets it only on success.
        const Frame frame = frames.back();
        frames.pop_back();
        // built is set only when a nested load_object matched the frame's serializer, so that
        // serializer destroys it.
        if (frame.built != nullptr)
            frame.serializer->destroy(frame.built);
        throw;
    }
    if (frames.back().newObject >= 0)
        objects[frames.back().newObject].complete = true;
    frames.pop_back();
    return result;
}

void BinaryIArchive::load_override(boost::archive::version_type& value)
{
    std::uint32_t version;
    load(version);
    // A class version newer than ours would be read as ours: refuse it.
    const Frame& frame = currentFrame();
    // Example: with our class at version 2, an archive saying 3 is refused and 0 to 2 pass.
    if (frame.serializer == nullptr || version > static_cast<std::uint32_t>(frame.serializer->version()))
        refuse("unsupported class version");
    value = boost::archive::version_type(version);
}

void BinaryIArchive::load_override(boost::archive::class_id_type& value)
{
    // Read only for pointers: null, or the pointer's own class, which Boost
    // has just registered. Any other id would index past Boost's tables or
    // ask for a class by name.
    std::int16_t id;
    load(id);
    const Frame& frame = currentFrame();
    // Null, written as -1, passes anywhere; any other id must equal the position of the frame's
    // own serializer in classes.
    if (id != -1 && (!frame.pointer || frame.serializer == nullptr || id != classIndex(frame.serializer)))
        refuse("invalid class id");
    value = boost::archive::class_id_type(static_cast<int>(id));
}

void BinaryIArchive::load_override(boost::archive::object_id_type& value)
{
    std::uint32_t id;
    load(id);
    Frame& frame = currentFrame();
    // Ids must arrive in order: with three tracked objects, 3 starts a new one, 0 to 2 refer back,
    // and 4 or more is refused.
    if (id == objects.size())
    {
        frame.newObject = static_cast<int>(id);
        objects.push_back(TrackedObject{frame.serializer, frame.pointer, false});
    }
    else if (id < objects.size())
    {
        // A second reference: the same class, read the same way, and whole.
        const TrackedObject& earlier = objects[id];
        // An unfinished earlier object, such as one still being read further up the stack, cannot
        // be referenced.
        if (earlier.serializer != frame.serializer || earlier.pointer != frame.pointer || !earlier.complete)
            refuse("invalid object reference");
    }
    else
        refuse("invalid object id");
    value = boost::archive::object_id_type(static_cast<std::size_t>(id));
}

void BinaryIArchive::load_override(boost::archive::tracking_type& value)
{
    bool tracked;
    // Goes through load(bool), so a flag byte other than 0 or 1 is refused.
    load(tracked);
    value = tracked;
}

void BinaryIArchive::load_override(boost::archive::class_name_type&)
{
    // Refused every time, so no class is ever looked up by a name taken from the bytes.
    refuse("class names are not accepted");
}

void BinaryIArchive::load_override(boost::serialization::collection_size_type& value)
{
    // Collections other than lists and vectors: every element takes at least
    // one byte, so a larger count cannot be honest.
    value = boost::serialization::collection_size_type(readCount(1));
}

std::size_t BinaryIArchive::readCount(std::size_t smallestElement)
{
    std::uint32_t count;
    load(count);
    // Dividing instead of multiplying cannot overflow; example: with 10 bytes left and 4-byte
    // elements, counts above 2 are refused.
    if (count > bytesLeft() / smallestElement)
        throw archive_exception(archive_exception::input_stream_error, "count beyond the archive");
    return count;
}

void BinaryIArchive::load_override(boost::serialization::item_version_type& value)
{
    std::uint32_t version;
    load(version);
    value = boost::serialization::item_version_type(version);
}

void BinaryIArchive::load(bool& value)
{
    std::uint8_t byte;
    load(byte);
    if (byte > 1)
        refuse("invalid bool");
    value = byte == 1;
}

void BinaryIArchive::load(std::string& text)
{
    const std::uint32_t length = readLength();
    // The length is already held within the bytes left, so assign copies only bytes the archive
    // holds.
    text.assign(next, length);
    next += length;
}

std::uint32_t BinaryIArchive::readLength()
{
    std::uint32_t length;
    load(length);
    if (length > bytesLeft())
        throw archive_exception(archive_exception::input_stream_error, "length beyond the archive");
    return length;
}

int BinaryIArchive::classIndex(const basic_iserializer* serializer) const
{
    const auto found = std::find(classes.begin(), classes.end(), serializer);
    return found == classes.end() ? -1 : static_cast<int>(found - classes.begin());
}

BinaryIArchive::Frame& BinaryIArchive::currentFrame()
{
    if (frames.empty())
        refuse("class information outside an object");
    return frames.back();
}

void BinaryIArchive::refuse(const char* why) const
{
    throw archive_exception(archive_exception::other_exception, why);
}

} // namespace boost_wrapper

// Instantiates Boost's serializer map for this archive from the included implementation, so
// serializers can register with this archive type.
template class boost::archive::detail::archive_serializer_map<boost_wrapper::BinaryIArchive>;

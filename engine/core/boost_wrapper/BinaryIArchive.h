#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include <boost/archive/basic_archive.hpp>
#include <boost/archive/detail/common_iarchive.hpp>
#include <boost/serialization/array_optimization.hpp>
#include <boost/serialization/array_wrapper.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/is_bitwise_serializable.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/string.hpp>

namespace boost_wrapper
{

// Reads what BinaryOArchive writes. The bytes may come from a peer, so reading
// is bounded and fails only by throwing an archive exception: every length and
// count is checked against the bytes left before anything is allocated (lists
// and vectors by BoundedCollections.h, at their element's smallest encoding),
// and every class id, object id, tracking flag and class version is checked
// against what Boost has registered so far before Boost acts on it. A pointer
// may name only its own class (or null) and an object already read whole
// through a pointer of that class; an object left half-built by a failure is
// destroyed.
class BinaryIArchive : public boost::archive::detail::common_iarchive<BinaryIArchive>
{
public:
    // Reads and checks the header; the data must outlive the archive.
    BinaryIArchive(const char* data, std::size_t size);
    explicit BinaryIArchive(const std::string& data);
    BinaryIArchive(std::string&&) = delete;
    ~BinaryIArchive() override;

    void load_binary(void* data, std::size_t size);
    std::size_t bytesLeft() const { return end - next; }
    // A collection's count, refused when the bytes left could not hold that
    // many elements of the given smallest encoding.
    std::size_t readCount(std::size_t smallestElement);

    struct use_array_optimization
    {
        template <class T>
        struct apply : public boost::serialization::is_bitwise_serializable<T>
        {
        };
    };
    template <class T>
    void load_array(boost::serialization::array_wrapper<T>& array, unsigned int)
    {
        load_binary(array.address(), array.count() * sizeof(T));
    }

    // These hide basic_iarchive's operations of the same names: Boost calls
    // them on the archive's own type, so the checks see every class and
    // object that Boost registers.
    void register_basic_serializer(const boost::archive::detail::basic_iserializer& serializer);
    void load_object(void* object, const boost::archive::detail::basic_iserializer& serializer);
    const boost::archive::detail::basic_pointer_iserializer*
    load_pointer(void*& object, const boost::archive::detail::basic_pointer_iserializer* expected,
                 const boost::archive::detail::basic_pointer_iserializer* (*finder)(
                     const boost::serialization::extended_type_info&));

private:
    friend class boost::archive::detail::interface_iarchive<BinaryIArchive>;
    friend class boost::archive::detail::common_iarchive<BinaryIArchive>;
    friend class boost::archive::load_access;

    // What is being read: an object by value or through a pointer.
    struct Frame
    {
        const boost::archive::detail::basic_iserializer* serializer;
        bool pointer;
        void* built; // the pointed-to object once it is constructed
        int newObject; // its object id when it is tracked, else -1
    };
    // An object Boost tracks, by object id.
    struct TrackedObject
    {
        const boost::archive::detail::basic_iserializer* serializer;
        bool pointer;
        bool complete;
    };

    void readHeader();

    template <class T>
    void load_override(T& value)
    {
        common_iarchive<BinaryIArchive>::load_override(value);
    }
    void load_override(boost::archive::class_id_optional_type&) {}
    void load_override(boost::archive::version_type& value);
    void load_override(boost::archive::class_id_type& value);
    void load_override(boost::archive::object_id_type& value);
    void load_override(boost::archive::tracking_type& value);
    void load_override(boost::archive::class_name_type& value);
    void load_override(boost::serialization::collection_size_type& value);
    void load_override(boost::serialization::item_version_type& value);

    template <class T>
    void load(T& value)
    {
        static_assert(std::is_arithmetic<T>::value, "only numbers are archive primitives");
        load_binary(&value, sizeof value);
    }
    void load(bool& value);
    void load(std::string& text);

    std::uint32_t readLength();
    int classIndex(const boost::archive::detail::basic_iserializer* serializer) const;
    Frame& currentFrame();
    [[noreturn]] void refuse(const char* why) const;

    const char* next;
    const char* end;
    std::vector<const boost::archive::detail::basic_iserializer*> classes;
    std::vector<TrackedObject> objects;
    std::vector<Frame> frames;
};

} // namespace boost_wrapper

BOOST_SERIALIZATION_USE_ARRAY_OPTIMIZATION(boost_wrapper::BinaryIArchive)

#include "engine/core/boost_wrapper/BoundedCollections.h"

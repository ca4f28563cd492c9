#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include <boost/archive/basic_archive.hpp>
#include <boost/archive/detail/common_oarchive.hpp>
#include <boost/serialization/array_optimization.hpp>
#include <boost/serialization/array_wrapper.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/is_bitwise_serializable.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/string.hpp>

namespace boost_wrapper
{

// The binary archive our packets and save files are made of: the layout of a
// 32-bit little-endian build of Boost 1.55 (archive library version 10, 32-bit
// lengths and counts), so every copy of the game reads what any other wrote.
// Records keep their one serialize routine; Boost's own class information,
// object tracking, pointer and collection logic run unchanged on top of it.
//
// Record classes must not be exported (BOOST_CLASS_EXPORT): that would make
// every exported class tracked and change the bytes.
class BinaryOArchive : public boost::archive::detail::common_oarchive<BinaryOArchive>
{
public:
    // Writes the archive header at once; the bytes go to the end of out.
    explicit BinaryOArchive(std::string& out);

    void save_binary(const void* data, std::size_t size);

    // Vectors of numbers are written as one block after their count.
    struct use_array_optimization
    {
        template <class T>
        struct apply : public boost::serialization::is_bitwise_serializable<T>
        {
        };
    };
    template <class T>
    void save_array(const boost::serialization::array_wrapper<T>& array, unsigned int)
    {
        save_binary(array.address(), array.count() * sizeof(T));
    }

private:
    friend class boost::archive::detail::interface_oarchive<BinaryOArchive>;
    friend class boost::archive::detail::common_oarchive<BinaryOArchive>;
    friend class boost::archive::save_access;

    template <class T>
    void save_override(T& value)
    {
        common_oarchive<BinaryOArchive>::save_override(value);
    }
    // The archive's own bookkeeping, in the sizes of the 1.55 layout.
    void save_override(const boost::archive::class_id_optional_type&) {}
    void save_override(const boost::archive::version_type& value);
    void save_override(const boost::archive::class_id_type& value);
    void save_override(const boost::archive::class_id_reference_type& value);
    void save_override(const boost::archive::object_id_type& value);
    void save_override(const boost::archive::object_reference_type& value);
    void save_override(const boost::archive::tracking_type& value);
    void save_override(const boost::archive::class_name_type& value);
    void save_override(const boost::serialization::collection_size_type& value);
    void save_override(const boost::serialization::item_version_type& value);

    // Numbers are written in their own size; a 64-bit int takes 8 bytes.
    template <class T>
    void save(const T& value)
    {
        static_assert(std::is_arithmetic<T>::value, "only numbers are archive primitives");
        save_binary(&value, sizeof value);
    }
    void save(const bool& value);
    void save(const std::string& text);

    void writeLength(std::size_t length);

    std::string& out;
};

} // namespace boost_wrapper

BOOST_SERIALIZATION_USE_ARRAY_OPTIMIZATION(boost_wrapper::BinaryOArchive)

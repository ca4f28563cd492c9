#pragma once

#include <list>

// Boost 1.74's list support uses this type without including it.
#include <boost/serialization/library_version_type.hpp>
#include <boost/serialization/level.hpp>
#include <boost/serialization/list.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/shared_ptr.hpp>

namespace utils
{

// A list of shared objects. Copies share the objects; duplicates and empty
// pointers are allowed.
template <class T>
class PointerList : public std::list<boost::shared_ptr<T>>
{
public:
    virtual ~PointerList() = default;

    void add(boost::shared_ptr<T> element) { this->push_back(element); }

    // Erases every entry that points to the same object. The argument is a copy,
    // so erasing the last stored reference cannot free the object mid-search.
    void remove(boost::shared_ptr<T> element)
    {
        for (auto it = this->begin(); it != this->end();)
        {
            if (it->get() == element.get())
                it = this->erase(it);
            else
                ++it;
        }
    }

    // Written as the plain list and nothing more: the list adds no field, no
    // version and no class information of its own (see below).
    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& static_cast<std::list<boost::shared_ptr<T>>&>(*this);
    }
};

} // namespace utils

// Without these Boost would write a tracking flag and a version for the wrapper
// before the list's own, five bytes that a reader of the plain list trips on.
namespace boost
{
namespace serialization
{

template <class T>
struct implementation_level_impl<const utils::PointerList<T>>
{
    typedef mpl::integral_c_tag tag;
    typedef mpl::int_<object_serializable> type;
    BOOST_STATIC_CONSTANT(int, value = type::value);
};

template <class T>
struct tracking_level<utils::PointerList<T>>
{
    typedef mpl::integral_c_tag tag;
    typedef mpl::int_<track_never> type;
    BOOST_STATIC_CONSTANT(int, value = type::value);
};

} // namespace serialization
} // namespace boost

#pragma once

#include <list>

// Boost 1.74's list.hpp uses this type without including it.
#include <boost/serialization/library_version_type.hpp>
#include <boost/serialization/list.hpp>
#include <boost/serialization/shared_ptr.hpp>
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

    // Written as the plain list and nothing more: the list adds no field or version.
    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& static_cast<std::list<boost::shared_ptr<T>>&>(*this);
    }
};

} // namespace utils

#pragma once

#include <typeindex>
#include <typeinfo>

#include <boost/shared_ptr.hpp>

namespace entities
{

// The exact run-time type of the pointee, or T itself for an empty pointer:
// typeOf(message) == typeOf(boost::shared_ptr<M>()) asks "is this an M?".
template <class T>
std::type_index typeOf(const boost::shared_ptr<T>& pointer)
{
    return pointer ? std::type_index(typeid(*pointer)) : std::type_index(typeid(T));
}

} // namespace entities

/*
 * Stores shared objects in a Boost unordered map keyed by K, and adds a read-only lookup.
 */
#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/unordered_map.hpp>

namespace utils
{

template <class K, class T>
class PointerMap : public boost::unordered_map<K, boost::shared_ptr<T>>
{
public:
    virtual ~PointerMap() = default;

    // Unlike operator[], a lookup never inserts.
    boost::shared_ptr<T> get(const K& key) const
    {
        auto it = this->find(key);
        // A missing key gives an empty pointer, which callers test before use.
        return it == this->end() ? boost::shared_ptr<T>() : it->second;
    }
};

} // namespace utils

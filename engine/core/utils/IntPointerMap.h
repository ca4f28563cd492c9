#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/utils/PointerMap.h"

namespace utils
{

// An int-keyed map that can hand out its own ids: 0, 1, 2 ... wrapping to 0
// before the largest int, so an id is never negative.
template <class T>
class IntPointerMap : public PointerMap<int, T>
{
public:
    virtual ~IntPointerMap() = default;

    int add(boost::shared_ptr<T> element)
    {
        ++lastId;
        if (lastId == std::numeric_limits<std::int32_t>::max())
            lastId = 0;
        (*this)[lastId] = element;
        return lastId;
    }

    int getLastId() const { return lastId; }
    // The owner may set it back to -1 so that numbering restarts at 0.
    void setLastId(int id) { lastId = id; }

private:
    std::int32_t lastId = -1;
};

} // namespace utils

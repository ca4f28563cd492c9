#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "engine/core/utils/IntPointerMap.h"

namespace old_entities
{

// The registry's entries by ascending key: a copy that holds its own references,
// in the same order on every copy of the game.
template <class T>
std::vector<std::pair<int, boost::shared_ptr<T>>> sortedEntries(const utils::IntPointerMap<T>& registry)
{
    std::vector<std::pair<int, boost::shared_ptr<T>>> entries(registry.begin(), registry.end());
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return entries;
}

// Erases the entry that holds this very entity, whatever id it carries now.
template <class T, class E>
void eraseEntity(utils::IntPointerMap<T>& registry, const E* entity)
{
    for (auto it = registry.begin(); it != registry.end(); ++it)
    {
        if (it->second.get() == entity)
        {
            registry.erase(it);
            return;
        }
    }
}

} // namespace old_entities

/*
 * One survivor's item ids as a plain serializable value with no label, sent as an element of
 * CharactersItems' list.
 */
#pragma once

#include <list>

#include <boost/serialization/library_version_type.hpp>
#include <boost/serialization/list.hpp>
#include <boost/serialization/tracking.hpp>

#include "game/protocol/CharacterType.h"

namespace tolvek
{

// The items one survivor carries, by item id.
class CharacterItems
{
public:
    virtual ~CharacterItems() = default;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& owner& items;
    }

    CharacterType owner = NO_CHARACTER;
    std::list<std::int32_t> items;
};

} // namespace tolvek

// Always tracked, unlike the message types, since it travels inside CharactersItems' PointerList.
BOOST_CLASS_TRACKING(tolvek::CharacterItems, boost::serialization::track_always)

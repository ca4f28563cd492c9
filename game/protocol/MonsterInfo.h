/*
 * Not a message by itself: it wraps a shared CharacterStateInfo, which is archived through the
 * pointer.
 */
#pragma once

#include <boost/make_shared.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/shared_ptr.hpp>

#include "game/protocol/CharacterStateInfo.h"

namespace tolvek
{

// The monster's state inside the characters' state.
class MonsterInfo
{
public:
    virtual ~MonsterInfo() = default;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& state;
    }

    // Starts as a fresh object, so a new MonsterInfo never holds an empty state.
    boost::shared_ptr<CharacterStateInfo> state = boost::make_shared<CharacterStateInfo>();
};

} // namespace tolvek

// Boost tracks every instance by address, so an object written twice in one archive is read back
// once.
BOOST_CLASS_TRACKING(tolvek::MonsterInfo, boost::serialization::track_always)

/*
 * Carries one survivor's body through serialization: its character type, position, orientation,
 * the items it carries and its id, written and read in that order. The record is always tracked,
 * so a body reached through several pointers in one archive is written once and comes back as one
 * shared object.
 */
#pragma once

#include <cstdint>

#include <boost/make_shared.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/shared_ptr.hpp>

#include "game/protocol/CharacterItems.h"
#include "game/protocol/CharacterType.h"
#include "game/protocol/QuaternionInfo.h"
#include "game/protocol/Vector3dInfo.h"

namespace tolvek
{

// A survivor's body: where it lies and what it still carries.
class DeadHumanData
{
public:
    virtual ~DeadHumanData() = default;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& type& position& orientation& items& bodyId;
    }

    CharacterType type = NO_CHARACTER;
    Vector3dInfo position;
    QuaternionInfo orientation;
    // Starts as an empty item record rather than null, so a default body always writes an item
    // record.
    boost::shared_ptr<CharacterItems> items = boost::make_shared<CharacterItems>();
    std::int32_t bodyId = -1;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::DeadHumanData, boost::serialization::track_always)

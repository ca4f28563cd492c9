/*
 * Message 15 carries only the ids of the objects the host destroyed, as a list whose order is kept
 * on the wire. The record is never tracked, so each send writes a fresh copy.
 */
#pragma once

#include <list>

#include <boost/serialization/library_version_type.hpp>
#include <boost/serialization/list.hpp>
#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace tolvek
{

// Objects the host destroyed since its last word on them.
class DestroyedObjectsGameState : public network::Sendable
{
public:
    static constexpr int LABEL = 15;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& objectIds;
    }

    // May be empty, and then only the list's length of zero is written.
    std::list<std::int32_t> objectIds;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::DestroyedObjectsGameState, boost::serialization::track_never)

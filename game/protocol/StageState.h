#pragma once

#include <list>

#include <boost/serialization/library_version_type.hpp>
#include <boost/serialization/list.hpp>
#include <boost/serialization/tracking.hpp>

#include "engine/core/utils/PointerList.h"
#include "engine/network/network/Sendable.h"
#include "game/protocol/ObjectInfo.h"

namespace tolvek
{

// Where the host's movable objects are, and which objects it destroyed,
// for a client that just loaded the stage.
class StageState : public network::Sendable
{
public:
    static constexpr int LABEL = 10;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& objects& destroyedObjects;
    }

    utils::PointerList<ObjectInfo> objects;
    std::list<std::int32_t> destroyedObjects;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::StageState, boost::serialization::track_never)

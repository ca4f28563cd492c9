#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/core/utils/PointerList.h"
#include "engine/network/network/Sendable.h"
#include "game/protocol/ObjectInfo.h"

namespace tolvek
{

// The objects that moved since the host's last snapshot. The count is sent
// but never read.
class ObjectsGameState : public network::Sendable
{
public:
    static constexpr int LABEL = 14;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& objectCount& objects;
    }

    std::int32_t objectCount = 0;
    utils::PointerList<ObjectInfo> objects;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::ObjectsGameState, boost::serialization::track_never)

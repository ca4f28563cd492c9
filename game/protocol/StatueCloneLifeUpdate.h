/*
 * Wire message labelled 40 that pairs a clone id with the life it has left. The id goes on the
 * wire before the life, and both ends use the same order.
 */
#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace tolvek
{

// How much life a clone has left.
class StatueCloneLifeUpdate : public network::Sendable
{
public:
    static constexpr int LABEL = 40;

    StatueCloneLifeUpdate() = default;
    StatueCloneLifeUpdate(std::int32_t cloneId, float life) : cloneId(cloneId), life(life) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& cloneId& life;
    }

    // Default-built instances hold -1 until the archive fills them in.
    std::int32_t cloneId = -1;
    float life = 0;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::StatueCloneLifeUpdate, boost::serialization::track_never)

/*
 * A message carrying only a clone's id, of the kind SpawnStatueClone carries. It stays -1 unless
 * the explicit constructor or serialize sets it.
 */
#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace tolvek
{

// A clone starts to vanish.
class RemoveStatueClone : public network::Sendable
{
public:
    static constexpr int LABEL = 39;

    RemoveStatueClone() = default;
    explicit RemoveStatueClone(std::int32_t cloneId) : cloneId(cloneId) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& cloneId;
    }

    std::int32_t cloneId = -1;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::RemoveStatueClone, boost::serialization::track_never)

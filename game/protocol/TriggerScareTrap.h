/*
 * Wire message labelled 30 that names the triggered trap by id; trapId is its only serialized
 * field.
 */
#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace tolvek
{

// A survivor walked into an armed scare trap.
class TriggerScareTrap : public network::Sendable
{
public:
    static constexpr int LABEL = 30;

    TriggerScareTrap() = default;
    // Explicit, so a bare integer cannot silently turn into a trap message.
    explicit TriggerScareTrap(std::int32_t trapId) : trapId(trapId) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& trapId;
    }

    // Default-built instances hold -1 until the archive fills them in.
    std::int32_t trapId = -1;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::TriggerScareTrap, boost::serialization::track_never)

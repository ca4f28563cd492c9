/*
 * Names by id the one scare trap that is now armed; that int32 is the whole payload.
 */
#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace tolvek
{

// The host armed a scare trap.
class ArmScareTrap : public network::Sendable
{
public:
    static constexpr int LABEL = 29;

    ArmScareTrap() = default;
    explicit ArmScareTrap(std::int32_t trapId) : trapId(trapId) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& trapId;
    }

    // -1 in a default-built message until the archive fills it in.
    std::int32_t trapId = -1;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::ArmScareTrap, boost::serialization::track_never)

#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace tolvek
{

// The host's new draw of the armable traps, from a seed every copy shares.
class ResetScareTrap : public network::Sendable
{
public:
    static constexpr int LABEL = 32;

    ResetScareTrap() = default;
    ResetScareTrap(std::int32_t seed, float share, bool repeat, float interval)
        : seed(seed), share(share), repeat(repeat), interval(interval)
    {
    }

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& seed& share& repeat& interval;
    }

    std::int32_t seed = 0;
    float share = 0.5f;
    bool repeat = false;
    float interval = 0;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::ResetScareTrap, boost::serialization::track_never)

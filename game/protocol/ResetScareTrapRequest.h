/*
 * Asks for a draw with the parameters share, repeat and interval but no seed. ResetScareTrap
 * carries the same three after a seed, so the seed is added by the host.
 */
#pragma once

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace tolvek
{

// The monster's player asks for a new draw of the armable traps.
class ResetScareTrapRequest : public network::Sendable
{
public:
    static constexpr int LABEL = 31;

    ResetScareTrapRequest() = default;
    ResetScareTrapRequest(float share, bool repeat, float interval) : share(share), repeat(repeat), interval(interval)
    {
    }

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& share& repeat& interval;
    }

    // These defaults match ResetScareTrap's: share 0.5, no repeat and interval 0.
    float share = 0.5f;
    bool repeat = false;
    float interval = 0;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::ResetScareTrapRequest, boost::serialization::track_never)

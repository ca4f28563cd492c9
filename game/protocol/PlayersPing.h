#pragma once

#include <vector>

#include <boost/serialization/tracking.hpp>
#include <boost/serialization/vector.hpp>

#include "engine/network/network/Sendable.h"

namespace tolvek
{

// Every row's ping in milliseconds; -1 for a player who did not answer.
class PlayersPing : public network::Sendable
{
public:
    static constexpr int LABEL = 6;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& pings;
    }

    std::vector<std::int32_t> pings = {0, 0, 0, 0, 0};
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::PlayersPing, boost::serialization::track_never)

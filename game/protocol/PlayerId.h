#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace tolvek_network
{

// A player's id in the session; also the game client's own record of it
// (-1 outside a session).
class PlayerId : public network::Sendable
{
public:
    static constexpr int LABEL = 410;

    PlayerId() = default;
    explicit PlayerId(std::int32_t playerId) : playerId(playerId) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& playerId;
    }

    std::int32_t playerId = -1;
};

} // namespace tolvek_network

BOOST_CLASS_TRACKING(tolvek_network::PlayerId, boost::serialization::track_never)

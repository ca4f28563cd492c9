/*
 * A message carrying one player id as an int32, like PlayerId's. It stays -1 until the explicit
 * constructor sets it or serialize reads it back.
 */
#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace tolvek_network
{

// A player left the session.
class RemovePlayer : public network::Sendable
{
public:
    static constexpr int LABEL = 411;

    RemovePlayer() = default;
    explicit RemovePlayer(std::int32_t playerId) : playerId(playerId) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& playerId;
    }

    std::int32_t playerId = -1;
};

} // namespace tolvek_network

BOOST_CLASS_TRACKING(tolvek_network::RemovePlayer, boost::serialization::track_never)

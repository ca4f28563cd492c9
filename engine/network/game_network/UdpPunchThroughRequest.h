#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace game_network
{

// Toward the master server: the user to punch toward. Toward a peer: the sender's own id.
class UdpPunchThroughRequest : public network::Sendable
{
public:
    static constexpr int LABEL = 531;

    UdpPunchThroughRequest() = default;
    explicit UdpPunchThroughRequest(std::int32_t userId) : userId(userId) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& userId;
    }

    std::int32_t userId = -1;
};

} // namespace game_network

// Fixed, so the bytes never depend on what else the program writes through pointers.
BOOST_CLASS_TRACKING(game_network::UdpPunchThroughRequest, boost::serialization::track_never)

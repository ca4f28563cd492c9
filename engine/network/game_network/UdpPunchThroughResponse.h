#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace game_network
{

// A peer's answer to a punch request: the answering user's own id.
class UdpPunchThroughResponse : public network::Sendable
{
public:
    static constexpr int LABEL = 532;

    UdpPunchThroughResponse() = default;
    explicit UdpPunchThroughResponse(std::int32_t userId) : userId(userId) {}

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
BOOST_CLASS_TRACKING(game_network::UdpPunchThroughResponse, boost::serialization::track_never)

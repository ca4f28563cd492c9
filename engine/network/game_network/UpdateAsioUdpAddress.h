#pragma once

#include <cstdint>

#include <boost/serialization/shared_ptr.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/serialization/tracking.hpp>

#include "engine/network/network/AsioUdpAddress.h"
#include "engine/network/network/Sendable.h"

namespace game_network
{

// Tells the master server where another user was really reached.
class UpdateAsioUdpAddress : public network::Sendable
{
public:
    static constexpr int LABEL = 529;

    UpdateAsioUdpAddress() = default;
    UpdateAsioUdpAddress(std::int32_t userId, boost::shared_ptr<network::AsioUdpAddress> address)
        : userId(userId), address(address)
    {
    }

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& userId& address;
    }

    std::int32_t userId = -1;
    boost::shared_ptr<network::AsioUdpAddress> address;
};

} // namespace game_network

// Fixed, so the bytes never depend on what else the program writes through pointers.
BOOST_CLASS_TRACKING(game_network::UpdateAsioUdpAddress, boost::serialization::track_never)

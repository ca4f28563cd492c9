#pragma once

#include <cstdint>

#include <boost/serialization/shared_ptr.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/serialization/tracking.hpp>

#include "engine/network/network/AsioUdpAddress.h"
#include "engine/network/network/Sendable.h"
#include "engine/network/network/SteamUdpAddress.h"

namespace game_network
{

// Where one user can be reached: his Steam id, his UDP endpoint as the master
// server sees it, and that endpoint on his own network. Any address may be empty.
class UserInfo : public network::Sendable
{
public:
    static constexpr int LABEL = 528;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& steamAddress& publicAddress& localAddress& userId;
    }

    boost::shared_ptr<network::SteamUdpAddress> steamAddress;
    boost::shared_ptr<network::AsioUdpAddress> publicAddress;
    boost::shared_ptr<network::AsioUdpAddress> localAddress;
    std::int32_t userId = -1;
};

} // namespace game_network

// Fixed, so the bytes never depend on what else the program writes through pointers.
BOOST_CLASS_TRACKING(game_network::UserInfo, boost::serialization::track_always)

#pragma once

#include <cstdint>

#include <boost/serialization/shared_ptr.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/serialization/tracking.hpp>

#include "engine/network/network/AsioUdpAddress.h"
#include "engine/network/network/Sendable.h"

namespace game_network
{

// Sent over UDP with the TCP connection's id, so the master server can tie the
// datagram's source to that connection. Carries this machine's LAN endpoint.
class AsioUdpHandshake : public network::Sendable
{
public:
    static constexpr int LABEL = 501;

    AsioUdpHandshake() = default;
    AsioUdpHandshake(boost::shared_ptr<network::AsioUdpAddress> address, std::int32_t id)
        : address(address), id(id)
    {
    }

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& address& id;
    }

    boost::shared_ptr<network::AsioUdpAddress> address;
    std::int32_t id = -1;
};

} // namespace game_network

// Fixed, so the bytes never depend on what else the program writes through pointers.
BOOST_CLASS_TRACKING(game_network::AsioUdpHandshake, boost::serialization::track_never)

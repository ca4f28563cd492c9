#pragma once

#include <cstdint>

#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Ipv4Address.h"
#include "engine/network/network/Sendable.h"

namespace game_network
{

// This copy's public IPv4 address as the master server sees it.
class ExternalIpAddress : public network::Sendable
{
public:
    static constexpr int LABEL = 530;

    ExternalIpAddress() = default;
    explicit ExternalIpAddress(const network::Ipv4Address& address) : address(address) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void save(Archive& archive, const unsigned int /*version*/) const
    {
        const std::int32_t value = address.toInt();
        archive << value;
    }
    template <class Archive>
    void load(Archive& archive, const unsigned int /*version*/)
    {
        std::int32_t value = 0;
        archive >> value;
        address.fromInt(value);
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    network::Ipv4Address address;
};

} // namespace game_network

// Fixed, so the bytes never depend on what else the program writes through pointers.
BOOST_CLASS_TRACKING(game_network::ExternalIpAddress, boost::serialization::track_never)

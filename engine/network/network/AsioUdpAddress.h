#pragma once

#include <cstdint>
#include <string>

#include <boost/asio/ip/udp.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>

#include "engine/network/network/UdpAddress.h"

namespace network
{

// An IPv4 socket address. On the wire: the address as an int32 (first number
// in the lowest byte), then the port as an int32.
class AsioUdpAddress : public UdpAddress
{
public:
    static constexpr int LABEL = -1;

    // 0.0.0.0 port 0: not valid. Reading a message fills it in.
    AsioUdpAddress();
    explicit AsioUdpAddress(const boost::asio::ip::udp::endpoint& endpoint);
    // Looks the host up at once (numeric hosts need no look-up); throws when
    // it cannot be found or the port is outside 0-65535.
    AsioUdpAddress(const std::string& host, int port);

    int label() const override { return LABEL; }
    int kind() const override { return ASIO_KIND; }
    bool isValid() const override;
    bool equals(boost::shared_ptr<UdpAddress> other) const override;

    const boost::asio::ip::udp::endpoint& getEndpoint() const { return endpoint; }

    template <class Archive>
    void save(Archive& archive, const unsigned int /*version*/) const
    {
        std::int32_t address, port;
        toWire(address, port);
        archive << address << port;
    }
    template <class Archive>
    void load(Archive& archive, const unsigned int /*version*/)
    {
        std::int32_t address, port;
        archive >> address >> port;
        fromWire(address, port);
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    void toWire(std::int32_t& address, std::int32_t& port) const;
    // Numbers from a peer: no name look-up, and a port outside 0-65535 is refused.
    void fromWire(std::int32_t address, std::int32_t port);

    boost::asio::ip::udp::endpoint endpoint;
};

} // namespace network

// Fixed, so the bytes never depend on what else the program writes through pointers.
BOOST_CLASS_TRACKING(network::AsioUdpAddress, boost::serialization::track_always)

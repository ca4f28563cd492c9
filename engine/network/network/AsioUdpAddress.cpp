#include "engine/network/network/AsioUdpAddress.h"

#include <stdexcept>

#include <boost/asio/io_context.hpp>

#include "engine/network/network/Ipv4Address.h"

namespace network
{

namespace
{

const int HIGHEST_PORT = 65535;

boost::asio::ip::udp::endpoint emptyEndpoint()
{
    return boost::asio::ip::udp::endpoint(boost::asio::ip::address_v4::any(), 0);
}

bool isPort(std::int64_t port)
{
    return port >= 0 && port <= HIGHEST_PORT;
}

} // namespace

AsioUdpAddress::AsioUdpAddress() : endpoint(emptyEndpoint()) {}

AsioUdpAddress::AsioUdpAddress(const boost::asio::ip::udp::endpoint& endpoint) : endpoint(endpoint) {}

AsioUdpAddress::AsioUdpAddress(const std::string& host, int port)
{
    if (!isPort(port))
        throw std::runtime_error("Udp endpoint couldn't be resolved!");
    boost::system::error_code error;
    const boost::asio::ip::address_v4 numeric = boost::asio::ip::make_address_v4(host, error);
    if (!error)
    {
        endpoint = boost::asio::ip::udp::endpoint(numeric, static_cast<unsigned short>(port));
        return;
    }
    boost::asio::io_context service;
    boost::asio::ip::udp::resolver resolver(service);
    // A blocking look-up on a private io_context; this overload throws on failure, and the first
    // IPv4 result wins.
    const auto results = resolver.resolve(boost::asio::ip::udp::v4(), host, std::to_string(port));
    if (results.empty())
        throw std::runtime_error("Udp endpoint couldn't be resolved!");
    endpoint = results.begin()->endpoint();
}

bool AsioUdpAddress::isValid() const
{
    return endpoint != emptyEndpoint();
}

bool AsioUdpAddress::equals(boost::shared_ptr<UdpAddress> other) const
{
    if (!other || other->kind() != ASIO_KIND)
        return false;
    // The kind check above makes this static_cast sound: only ASIO_KIND addresses get this far.
    return endpoint == static_cast<const AsioUdpAddress&>(*other).endpoint;
}

void AsioUdpAddress::toWire(std::int32_t& address, std::int32_t& port) const
{
    Ipv4Address ipv4;
    ipv4.fromString(endpoint.address().to_string());
    address = ipv4.toInt();
    port = endpoint.port();
}

void AsioUdpAddress::fromWire(std::int32_t address, std::int32_t port)
{
    if (!isPort(port))
        throw std::runtime_error("Host couldn't be resolved!");
    Ipv4Address ipv4;
    ipv4.fromInt(address);
    const boost::asio::ip::address_v4::bytes_type bytes = {{ipv4.b0, ipv4.b1, ipv4.b2, ipv4.b3}};
    endpoint = boost::asio::ip::udp::endpoint(boost::asio::ip::address_v4(bytes), static_cast<unsigned short>(port));
}

} // namespace network

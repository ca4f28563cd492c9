/*
 * Drives one punch toward one user and judges which senders count as that user. Each time update's
 * timer runs out, it sends one request with this player's user id to the target's IP, at the
 * target's port plus the attempts made so far. It gives up after maxAttempts requests or past port
 * 65535. isReachedFrom accepts the user's Steam address, any named address, or the target's IP at
 * a requested port.
 */
#include "engine/network/game_network/UdpPunchThrough.h"

#include <boost/pointer_cast.hpp>

#include "engine/network/game_network/UdpPunchThroughRequest.h"
#include "engine/network/network/AsioUdpAddress.h"

namespace game_network
{

namespace
{

const int LAST_PORT = 65535;

boost::shared_ptr<network::AsioUdpAddress> asAsio(const boost::shared_ptr<network::UdpAddress>& address)
{
    if (!address || address->kind() != network::UdpAddress::ASIO_KIND)
        return boost::shared_ptr<network::AsioUdpAddress>();
    return boost::static_pointer_cast<network::AsioUdpAddress>(address);
}

} // namespace

UdpPunchThrough::UdpPunchThrough(boost::shared_ptr<network::UdpConnection> connection,
                                 boost::shared_ptr<network::UdpAddress> target,
                                 boost::shared_ptr<network::UdpAddress> steamAddress, std::int32_t ownUserId,
                                 const utils::PointerList<network::UdpAddress>& named)
    : connection(connection), targetAddress(target), steam(steamAddress), named(named), ownUserId(ownUserId)
{
}

int UdpPunchThrough::targetPort() const
{
    return asAsio(targetAddress)->getEndpoint().port();
}

bool UdpPunchThrough::update(float step)
{
    // A target that is missing or not plain UDP cannot be punched: the punch gives up on its first
    // update.
    if (!asAsio(targetAddress))
        return false;
    // The timer starts at zero, so the first update sends at once; with steps of 0.05 s, each
    // later request goes out two updates after the one before.
    timer -= step;
    if (timer > 0.0f)
        return true;
    // Ports past the last one cannot be aimed at: the punch ends there.
    if (attemptCount >= maxAttempts || targetPort() + attemptCount > LAST_PORT)
        return false;
    // With target port 65533, attempts 0 to 2 go to 65533, 65534 and 65535, and the next update
    // that finds the timer run out gives up.
    const auto& endpoint = asAsio(targetAddress)->getEndpoint();
    boost::shared_ptr<network::UdpAddress> destination(new network::AsioUdpAddress(
        boost::asio::ip::udp::endpoint(endpoint.address(), static_cast<unsigned short>(endpoint.port() + attemptCount))));
    if (connection)
        connection->send(boost::shared_ptr<UdpPunchThroughRequest>(new UdpPunchThroughRequest(ownUserId)),
                         destination, true);
    ++attemptCount;
    timer = REQUEST_GAP;
    return true;
}

bool UdpPunchThrough::isTarget(boost::shared_ptr<network::UdpAddress> address) const
{
    boost::shared_ptr<network::AsioUdpAddress> target = asAsio(targetAddress);
    return target && asAsio(address) && target->getEndpoint() == asAsio(address)->getEndpoint();
}

bool UdpPunchThrough::isReachedFrom(boost::shared_ptr<network::UdpAddress> address) const
{
    if (!address)
        return false;
    // A Steam sender is matched only against the user's Steam address, never against the named
    // list.
    if (address->kind() == network::UdpAddress::STEAM_KIND)
        return steam && steam->isValid() && steam->equals(address);
    for (const auto& known : named)
        if (known && known->equals(address))
            return true;
    boost::shared_ptr<network::AsioUdpAddress> target = asAsio(targetAddress);
    boost::shared_ptr<network::AsioUdpAddress> sender = asAsio(address);
    if (!target || !sender)
        return false;
    // With target port 40000 and five attempts, ports 40000 to 40004 from the target's IP count;
    // 39999 and 40005 do not.
    const int offset = sender->getEndpoint().port() - targetPort();
    return sender->getEndpoint().address() == target->getEndpoint().address() && offset >= 0 &&
           offset < maxAttempts;
}

} // namespace game_network

#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "engine/core/utils/PointerList.h"
#include "engine/network/network/UdpAddress.h"
#include "engine/network/network/UdpConnection.h"

namespace game_network
{

// One punch toward one user: requests to the target's port and the next four,
// a tenth of a second apart, until the user answers or the punch gives up.
class UdpPunchThrough
{
public:
    static constexpr int MAX_ATTEMPTS = 5;
    static constexpr float REQUEST_GAP = 0.1f;

    // named: the addresses the master server gave for the user, besides the target.
    UdpPunchThrough(boost::shared_ptr<network::UdpConnection> connection,
                    boost::shared_ptr<network::UdpAddress> target,
                    boost::shared_ptr<network::UdpAddress> steamAddress, std::int32_t ownUserId,
                    const utils::PointerList<network::UdpAddress>& named = utils::PointerList<network::UdpAddress>());
    virtual ~UdpPunchThrough() = default;

    // Advances the punch by step seconds; false once it has given up.
    bool update(float step);
    // Whether the address is exactly the plain-UDP target.
    bool isTarget(boost::shared_ptr<network::UdpAddress> address) const;
    // Whether the user may be taken as reached from this address: the target's
    // IP at one of the ports the requests go to, an address the master server
    // named, or the user's Steam id.
    bool isReachedFrom(boost::shared_ptr<network::UdpAddress> address) const;

    boost::shared_ptr<network::UdpAddress> target() const { return targetAddress; }
    boost::shared_ptr<network::UdpAddress> steamAddress() const { return steam; }
    int attempts() const { return attemptCount; }

private:
    int targetPort() const;

    boost::shared_ptr<network::UdpConnection> connection;
    boost::shared_ptr<network::UdpAddress> targetAddress;
    boost::shared_ptr<network::UdpAddress> steam;
    utils::PointerList<network::UdpAddress> named;
    int attemptCount = 0;
    int maxAttempts = MAX_ATTEMPTS;
    float timer = 0.0f;
    std::int32_t ownUserId;
};

} // namespace game_network

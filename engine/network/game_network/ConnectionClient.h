#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/core/steam/SteamSystem.h"
#include "engine/network/network/TcpPacketObserver.h"
#include "engine/network/network/UdpPacketObserver.h"

namespace game_network
{

// Answers the master server's greeting: keeps the id it gives the TCP
// connection, says which Steam user this is, and shakes hands over UDP with that
// id so the master server learns this player's UDP endpoint.
class ConnectionClient : public network::TcpPacketObserver, public network::UdpPacketObserver
{
public:
    // Over the process's Steam service.
    explicit ConnectionClient(boost::shared_ptr<network::UdpAddress> masterAddress);
    ConnectionClient(boost::shared_ptr<network::UdpAddress> masterAddress,
                     boost::shared_ptr<steam::SteamSystem> steamSystem);

    void onPacket(boost::shared_ptr<network::TcpPacket> packet) override;
    void onPacket(boost::shared_ptr<network::UdpPacket> packet) override;

private:
    void sendHandshake(int id);

    boost::shared_ptr<network::UdpAddress> masterAddress;
    boost::shared_ptr<steam::SteamSystem> steamSystem;
};

} // namespace game_network

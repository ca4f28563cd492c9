/*
 * Answers the master server's greeting on TCP and follows it with a UDP handshake. The greeting's
 * id is stored on the connection, and this user's Steam id is sent back over TCP. Then the id and
 * the UDP socket's local endpoint go to the master server's UDP address. Other TCP packets and all
 * UDP packets are ignored.
 */
#include "engine/network/game_network/ConnectionClient.h"

#include <iostream>

#include "engine/network/game_network/AsioUdpHandshake.h"
#include "engine/network/game_network/ServerGreetings.h"
#include "engine/network/network/SteamUdpAddress.h"

namespace game_network
{

ConnectionClient::ConnectionClient(boost::shared_ptr<network::UdpAddress> masterAddress)
    : ConnectionClient(masterAddress, steam::SteamSystem::getInstance())
{
}

ConnectionClient::ConnectionClient(boost::shared_ptr<network::UdpAddress> masterAddress,
                                   boost::shared_ptr<steam::SteamSystem> steamSystem)
    : masterAddress(masterAddress), steamSystem(steamSystem)
{
}

void ConnectionClient::onPacket(boost::shared_ptr<network::TcpPacket> packet)
{
    if (packet->label() != ServerGreetings::LABEL)
        return;
    boost::shared_ptr<ServerGreetings> greetings(new ServerGreetings());
    // A greeting that fails to build is dropped, and the connection keeps the id it had.
    if (!packet->buildInto(greetings))
        return;
    boost::shared_ptr<network::TcpConnection> connection = TcpPacketObserver::getConnection();
    if (!connection)
        return;
    connection->setId(greetings->id);
    // The Steam id goes out before the handshake is tried, so it is sent even when the handshake
    // is not.
    connection->send(
        boost::shared_ptr<network::SteamUdpAddress>(new network::SteamUdpAddress(steamSystem->getSteamId())));
    sendHandshake(connection->getId());
}

void ConnectionClient::onPacket(boost::shared_ptr<network::UdpPacket> /*packet*/)
{
}

void ConnectionClient::sendHandshake(int id)
{
    boost::shared_ptr<network::UdpConnection> udp = network::UdpPacketObserver::getConnection();
    // Without a UDP connection, no handshake is sent for this greeting.
    if (!udp)
        return;
    boost::shared_ptr<network::AsioUdpAddress> local;
    try
    {
        local = udp->localAddress();
    }
    catch (const std::exception& error)
    {
        // Without it the master server cannot match our UDP endpoint; the next
        // greeting tries again.
        std::cout << "\nCouldn't find this machine's address toward the master server: " << error.what()
                  << std::flush;
        return;
    }
    UdpPacketObserver::send(boost::shared_ptr<AsioUdpHandshake>(new AsioUdpHandshake(local, id)),
                            masterAddress, true);
}

} // namespace game_network

#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/network/network/UdpAddress.h"

namespace tolvek_network
{

// Who sent a peer packet, as the game client established it when the packet
// arrived. Handlers use this, never a player id carried inside a message.
struct Sender
{
    static constexpr int NO_PLAYER = -1;

    boost::shared_ptr<network::UdpAddress> address;
    // On a client: the packet came from the host.
    bool fromHost = false;
    // On the host: the player id of the admitted peer that sent it.
    int playerId = NO_PLAYER;
};

} // namespace tolvek_network

#pragma once

#include <boost/shared_ptr.hpp>

#include "game/session/NetworkObserver.h"

namespace tolvek
{

class PlayersState;

// Takes the host's players' list in the character selection window's place,
// for as long as no such window does it itself.
class PlayersStateReceiver : public tolvek_network::NetworkObserver
{
public:
    explicit PlayersStateReceiver(boost::shared_ptr<PlayersState> players);

    void onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender& sender) override;

private:
    boost::shared_ptr<PlayersState> players;
};

} // namespace tolvek

/*
 * Applies each PlayersState packet from the host to the shared list and ignores every other label
 * and sender, whether or not this copy is in a session.
 */
#include "game/session/PlayersStateReceiver.h"

#include "game/protocol/PlayersState.h"

namespace tolvek
{

PlayersStateReceiver::PlayersStateReceiver(boost::shared_ptr<PlayersState> players)
    : NetworkObserver(false), players(players)
{
}

void PlayersStateReceiver::onPeerPacket(boost::shared_ptr<network::UdpPacket> packet,
                                        const tolvek_network::Sender& sender)
{
    // Only the host's word changes the list.
    if (packet->label() == PlayersState::LABEL && sender.fromHost)
        players->receive(*packet);
}

} // namespace tolvek

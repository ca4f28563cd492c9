/*
 * Passes each game settings message marked as from the host to the shared settings record, and
 * ignores every other label and any settings message not from the host.
 */
#include "game/session/GameSettingsReceiver.h"

#include "game/protocol/GameSettings.h"

namespace tolvek
{

GameSettingsReceiver::GameSettingsReceiver(boost::shared_ptr<GameSettings> settings)
    : NetworkObserver(false), settings(settings)
{
}

void GameSettingsReceiver::onPeerPacket(boost::shared_ptr<network::UdpPacket> packet,
                                        const tolvek_network::Sender& sender)
{
    // Only the host's word sets the rules.
    if (packet->label() == GameSettings::LABEL && sender.fromHost)
        settings->receive(*packet);
}

} // namespace tolvek

#pragma once

#include <boost/shared_ptr.hpp>

#include "game/session/NetworkObserver.h"

namespace tolvek
{

class GameSettings;

// Takes the host's lobby settings in the lobby window's place, for as long as
// no lobby window does it itself.
class GameSettingsReceiver : public tolvek_network::NetworkObserver
{
public:
    explicit GameSettingsReceiver(boost::shared_ptr<GameSettings> settings);

    void onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender& sender) override;

private:
    boost::shared_ptr<GameSettings> settings;
};

} // namespace tolvek

/*
 * Publishes the host's game settings: publish emits the settings' changed signal for local
 * windows, then send pushes the whole object reliably to every player.
 */
#include "game/ui/SettingsPublisher.h"

#include "game/protocol/GameSettings.h"

namespace tolvek
{

SettingsPublisher::SettingsPublisher(boost::shared_ptr<GameSettings> settings,
                                     boost::shared_ptr<tolvek_network::TolvekClient> client)
    : settings(settings), client(client)
{
}

void SettingsPublisher::publish()
{
    settings->changed();
    send();
}

void SettingsPublisher::send()
{
    client->sendToAll(settings, true);
}

} // namespace tolvek

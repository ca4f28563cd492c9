#pragma once

#include <boost/shared_ptr.hpp>

#include "game/session/TolvekClient.h"

namespace tolvek
{

class GameSettings;

// How the host's lobby makes a change of the settings known: this copy's
// windows first, through the changed signal, then every player, with the
// whole settings sent reliably.
class SettingsPublisher
{
public:
    SettingsPublisher(boost::shared_ptr<GameSettings> settings,
                      boost::shared_ptr<tolvek_network::TolvekClient> client);
    virtual ~SettingsPublisher() = default;
    SettingsPublisher(const SettingsPublisher&) = delete;
    SettingsPublisher& operator=(const SettingsPublisher&) = delete;

    GameSettings& getSettings() const { return *settings; }
    // Emits changed, then sends.
    void publish();
    // Sends the settings as they are to every player.
    virtual void send();

private:
    boost::shared_ptr<GameSettings> settings;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
};

} // namespace tolvek

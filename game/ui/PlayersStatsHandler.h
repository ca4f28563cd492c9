#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <boost/shared_ptr.hpp>
#include <MyGUI.h>

#include "engine/media/gui/GuiLayout.h"
#include "engine/media/gui/GuiSystem.h"
#include "engine/media/input/InputHandler.h"
#include "game/protocol/PlayersPing.h"
#include "game/session/NetworkObserver.h"
#include "game/ui/SessionOutbox.h"

namespace tolvek
{

class KickHandler;
class TolvekSave;

// The players' list held up by the tab key during a game: names, characters,
// deaths and round-trip times, with the keys that kick (host) and mute a
// player. Only the host measures: it pings every client, collects the answers
// and sends the result to all; a client's tab key asks the host for that.
class PlayersStatsHandler : public tolvek_network::NetworkObserver, public input::InputHandler
{
public:
    static constexpr int NAME_COLUMN = 0;
    static constexpr int CHARACTER_COLUMN = 1;
    static constexpr int PING_COLUMN = 2;
    // F1 to F5 kick the players 0 to 4.
    static constexpr int FIRST_KICK_KEY = 59;
    // An answer later than this closes the measurement for the silent players.
    static constexpr std::int64_t ANSWER_WAIT_NS = 1000000000;

    // Nanoseconds from any fixed start.
    typedef std::function<std::int64_t()> Clock;

    PlayersStatsHandler(gui::GuiSystem& guiSystem, boost::shared_ptr<KickHandler> kickHandler,
                        boost::shared_ptr<SessionOutbox> outbox, boost::shared_ptr<TolvekSave> settings);
    PlayersStatsHandler(const PlayersStatsHandler&) = delete;
    PlayersStatsHandler& operator=(const PlayersStatsHandler&) = delete;

    void setClock(Clock newClock) { clock = newClock; }

    bool update(float /*dt*/) override { return true; }
    void buttonPressed(int code, int device, unsigned char text) override;
    void buttonReleased(int code, int device) override;

    // The host's measurement: every other player is pinged afresh.
    void pingPlayers();
    void onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender& sender) override;
    void fillList();

    void onStageLoaded();
    void onStageUnloaded();

    // Answers are still awaited and the measurement began at most a second
    // ago: a new request would only restart it.
    bool measurementPending() const;
    const PlayersPing& getPings() const { return *pings; }
    boost::shared_ptr<gui::GuiLayout> getLayout() const { return layout; }

private:
    void onPingAnswer(const network::UdpPacket& packet, const tolvek_network::Sender& sender);
    void onPings(const network::UdpPacket& packet);
    // The measurement closed: the silent players marked, the result sent and shown.
    void closeMeasurement();
    void publish();
    std::string nameText(int index, const std::string& name) const;
    void dropAnswer(tolvek_network::DropReason reason);

    boost::shared_ptr<KickHandler> kickHandler;
    boost::shared_ptr<gui::GuiLayout> layout;
    boost::shared_ptr<SessionOutbox> outbox;
    boost::shared_ptr<TolvekSave> settings;
    MyGUI::MultiListBox* list;
    boost::shared_ptr<PlayersPing> pings;
    // The start of each pending ping, by player index.
    std::map<int, std::int64_t> timers;
    bool stageLoaded = false;
    Clock clock;
};

} // namespace tolvek

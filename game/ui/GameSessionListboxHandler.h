#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include <boost/shared_ptr.hpp>
#include <MyGUI_MultiListBox.h>

#include "engine/media/gui/ButtonHandler.h"
#include "engine/network/network/UdpAddress.h"
#include "game/protocol/GameSessionList.h"
#include "game/session/NetworkObserver.h"
#include "game/session/TolvekClient.h"

namespace tolvek
{

// The join window's list of sessions: asks the master server for it, fills
// it, pings every listed host and writes each answer's round trip into that
// host's row.
class GameSessionListboxHandler : public gui::ButtonHandler, public tolvek_network::NetworkObserver
{
public:
    // Wall-clock nanoseconds from any fixed start.
    typedef std::function<std::int64_t()> Clock;

    static constexpr int ID_COLUMN = 0;
    static constexpr int NAME_COLUMN = 1;
    static constexpr int PLAYERS_COLUMN = 2;
    static constexpr int OPEN_COLUMN = 3;
    static constexpr int IN_LOBBY_COLUMN = 4;
    static constexpr int PING_COLUMN = 5;

    GameSessionListboxHandler(MyGUI::Widget* refreshButton, MyGUI::MultiListBox* sessionList,
                              boost::shared_ptr<tolvek_network::TolvekClient> client);

    void setClock(Clock newClock) { clock = newClock; }

    // Asks the master server for the list again.
    void onClick() override;
    void onMasterPacket(boost::shared_ptr<network::TcpPacket> packet) override;
    void onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender& sender) override;

    void fillList(const tolvek_network::GameSessionList& list);
    void pingHosts(const tolvek_network::GameSessionList& list);

private:
    // A ping on its way: when it left and where to, since only that address may answer it.
    struct PingTimer
    {
        std::int64_t start;
        boost::shared_ptr<network::UdpAddress> address;
    };

    static boost::shared_ptr<network::UdpAddress> hostAddress(const tolvek_network::GameSessionInfo& session);
    // The row that shows the session at that place of the list, or MyGUI::ITEM_NONE.
    std::size_t rowOf(std::size_t position) const;

    MyGUI::MultiListBox* sessionList;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    Clock clock;
    // Keyed by the session's place in the last list.
    std::map<int, PingTimer> timers;
};

} // namespace tolvek

#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/network/network/TcpPacket.h"
#include "engine/network/network/UdpPacket.h"
#include "game/session/Sender.h"

namespace tolvek_network
{

// Every game object that receives messages has its fixed place in the order of
// delivery, whatever order they are registered in.
enum class ObserverPlace
{
    STAGE_HANDLER,
    VOICE_CHAT_HANDLER,
    KICK_HANDLER,
    END_GAME_HANDLER,
    DEATH_SYSTEM,
    BLIND_MONSTER_HEARING_SYSTEM,
    ITEM_SYSTEM,
    SCARE_TRAP_SYSTEM,
    MANIPULATION_SYSTEM,
    BERSERKER_TELEPORT_SYSTEM,
    STATUE_CLONES_SYSTEM,
    GAME_STATE_HANDLER,
    GAME_NETWORK_HANDLER,
    AUTOMATIC_LOGIN_HANDLER,
    PROFILE_WINDOW_HANDLER,
    LOGIN_WINDOW_HANDLER,
    RESET_PASSWORD_WINDOW_HANDLER,
    REGISTER_WINDOW_HANDLER,
    LOBBY_WINDOW_HANDLER,
    CHARACTER_SELECTION_WINDOW_HANDLER,
    CHAT_WINDOW_HANDLER,
    GAME_SESSION_LISTBOX_HANDLER,
    JOIN_GAME_WINDOW_HANDLER,
    START_GAME_HANDLER,
    PLAYERS_STATS_HANDLER
};

// Receives the messages of the master server and of the other players' copies,
// on the main thread. A peer packet reaches it only after the game client's
// rules accepted it, with the sender they established.
class NetworkObserver
{
public:
    NetworkObserver(ObserverPlace place, bool sessionOnly) : place(place), sessionOnly(sessionOnly) {}

    virtual void onMasterPacket(boost::shared_ptr<network::TcpPacket> /*packet*/) {}
    virtual void onPeerPacket(boost::shared_ptr<network::UdpPacket> /*packet*/, const Sender& /*sender*/) {}
    // The TCP connection to the master server is gone, after the packets it
    // brought before it went.
    virtual void onMasterDisconnected() {}
    virtual ~NetworkObserver() = default;

    ObserverPlace getPlace() const { return place; }
    // Such an observer hears nothing while this copy is in no session.
    bool isSessionOnly() const { return sessionOnly; }

private:
    ObserverPlace place;
    bool sessionOnly;
};

} // namespace tolvek_network

#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include "engine/core/events/EventHandler.h"
#include "engine/core/utils/IntPointerMap.h"
#include "engine/core/utils/PointerList.h"
#include "engine/network/game_network/UdpPunchThroughClient.h"
#include "engine/network/network/TcpPacketObserver.h"
#include "engine/network/network/UdpPacketObserver.h"
#include "game/protocol/PlayerId.h"
#include "game/session/Authority.h"
#include "game/session/NetworkObserver.h"
#include "game/session/Sender.h"

namespace tolvek_network
{

// The one game client. Keeps the session (hosting, the host's address, the
// admitted peers, the local player id), does the session bookkeeping on the
// network threads, queues what arrives and hands it to the observers on the
// main thread, after the message rules have judged every peer packet. Every
// send path is safe from any thread.
class TolvekClient : public events::EventHandler,
                     public network::TcpPacketObserver,
                     public network::UdpPacketObserver
{
public:
    static constexpr float FREQUENCY = 60;
    static constexpr int MAX_PLAYER_ID = 4;

    explicit TolvekClient(boost::shared_ptr<game_network::UdpPunchThroughClient> punchThroughClient);
    ~TolvekClient() override;
    TolvekClient(const TolvekClient&) = delete;
    TolvekClient& operator=(const TolvekClient&) = delete;

    // At start-up, on the main thread. Each tick's messages reach the
    // observers by ascending place, those of one place in the order registered.
    void addObserver(boost::shared_ptr<NetworkObserver> observer, int place);
    // At shutdown, on the main thread: most observers hold this client, so
    // they are let go here for both to be freed.
    void releaseObservers();
    // The systems that know the game's state answer the rules through it.
    void setSessionFacts(boost::shared_ptr<const SessionFacts> facts);

    bool isHost() const;
    // -1 while this copy is in no session.
    int localPlayerId() const;
    std::int32_t hostUserId() const;
    // Called right after the leave request went to the master server.
    void leaveSession();
    // The host's kick: the player is handled as removed, its packets are
    // dropped and its address is not admitted again until the master server
    // reports that player gone.
    void kickPeer(int playerId);

    template <class T>
    void sendToHost(boost::shared_ptr<T> message, bool reliable);
    template <class T>
    void sendToAll(boost::shared_ptr<T> message, bool reliable);
    using network::TcpPacketObserver::send;
    using network::UdpPacketObserver::send;

    // Delivery of the queues, on the main thread.
    bool handle(float elapsed) override;

    void onPacket(boost::shared_ptr<network::TcpPacket> packet) override { onMasterPacket(packet); }
    void onPacket(boost::shared_ptr<network::UdpPacket> packet) override { onPeerPacket(packet); }
    void onDisconnected() override { masterLost = true; }
    void onMasterPacket(boost::shared_ptr<network::TcpPacket> packet);
    void onPeerPacket(boost::shared_ptr<network::UdpPacket> packet);
    void onPunchThroughSucceeded(std::int32_t userId, boost::shared_ptr<network::UdpAddress> address);
    void onPunchThroughFailed(std::int32_t userId);

    // The host or an admitted peer: those get reliable answers to their pings.
    bool isKnownAddress(boost::shared_ptr<network::UdpAddress> address) const;
    // The hosts the session browser pinged: their answers pass outside a session.
    void setPingedAddresses(const utils::PointerList<network::UdpAddress>& addresses);

    // The drop counters and the clock of the rate limits.
    Authority& getAuthority() { return authority; }

private:
    typedef std::pair<boost::shared_ptr<network::UdpPacket>, Sender> PeerEntry;

    bool inSession() const; // with the session mutex held
    bool isPinged(const boost::shared_ptr<network::UdpAddress>& address) const; // likewise
    int peerIdOf(const boost::shared_ptr<network::UdpAddress>& address) const; // likewise
    bool admit(int playerId, const boost::shared_ptr<network::UdpAddress>& address); // likewise
    bool isIntroduced(const boost::shared_ptr<network::UdpAddress>& address) const; // likewise
    bool isKicked(const boost::shared_ptr<network::UdpAddress>& address) const; // likewise
    void holdGreeting(boost::shared_ptr<network::UdpPacket> packet); // likewise
    void dropGreetings();                                             // likewise
    // Likewise; the greeting held from that address, if any, no longer held.
    boost::shared_ptr<network::UdpPacket> takeGreeting(const boost::shared_ptr<network::UdpAddress>& address);
    bool admitPlayer(const network::UdpPacket& packet);
    bool admitGreeting(boost::shared_ptr<network::UdpPacket> packet);
    bool stillKnown(const Sender& sender) const;
    Standing standing() const;

    void onHostInfo(boost::shared_ptr<network::TcpPacket> packet);
    void onJoinInfo(boost::shared_ptr<network::TcpPacket> packet);
    void onRemovePlayer(boost::shared_ptr<network::TcpPacket> packet);
    void queueRemovePlayer(int playerId);
    void queueMaster(boost::shared_ptr<network::TcpPacket> packet);
    void queuePeer(boost::shared_ptr<network::UdpPacket> packet, const Sender& sender);
    void tellMasterLost(NetworkObserver& observer);
    void deliver(NetworkObserver& observer, const utils::PointerList<network::TcpPacket>& masterPackets,
                 const std::vector<PeerEntry>& peerPackets);

    boost::shared_ptr<game_network::UdpPunchThroughClient> punchThroughClient;
    std::multimap<int, boost::shared_ptr<NetworkObserver>> observers;
    utils::PointerList<network::TcpPacket> masterQueue;
    std::vector<PeerEntry> peerQueue;
    boost::shared_ptr<boost::timed_mutex> queueMutex;

    // The session, read and written by the network threads and the main thread.
    mutable std::mutex sessionMutex;
    boost::shared_ptr<network::UdpAddress> hostAddress;
    utils::IntPointerMap<network::UdpAddress> peers;
    boost::shared_ptr<PlayerId> localPlayer;
    bool host = false;
    // Between a JoinInfo and the punch-through to its host.
    bool joining = false;
    std::int32_t hostUser = -1;
    // Where punch-throughs reached the users the master introduced: the only
    // addresses the host admits.
    utils::IntPointerMap<network::UdpAddress> punched;
    // Greetings from where no punch of ours has reached yet. The joiner's punch
    // can finish on our first answer, before our own punch toward him does, and
    // his greeting has then already been acknowledged: it waits here for ours.
    std::vector<boost::shared_ptr<network::UdpPacket>> earlyGreetings;
    utils::PointerList<network::UdpAddress> pinged;
    // The addresses of the players the host kicked, by player id. A kicked
    // copy that left through the master server may join again like anyone;
    // one that stays keeps its seat there and is heard no more.
    utils::IntPointerMap<network::UdpAddress> kicked;

    Authority authority;
    boost::shared_ptr<int> lifeToken;
    // Set on the TCP thread, told to the observers on the main thread.
    std::atomic<bool> masterLost{false};
};

template <class T>
void TolvekClient::sendToHost(boost::shared_ptr<T> message, bool reliable)
{
    boost::shared_ptr<network::UdpAddress> address;
    {
        std::lock_guard<std::mutex> lock(sessionMutex);
        address = hostAddress;
    }
    if (!address)
        return;
    authority.noteSentToHost(message->label());
    network::UdpPacketObserver::send(message, address, reliable);
}

template <class T>
void TolvekClient::sendToAll(boost::shared_ptr<T> message, bool reliable)
{
    utils::PointerMap<int, network::UdpAddress> copy;
    {
        std::lock_guard<std::mutex> lock(sessionMutex);
        copy = peers;
    }
    network::UdpPacketObserver::sendToAll(message, copy, reliable);
}

} // namespace tolvek_network

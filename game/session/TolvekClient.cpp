/*
 * Runs the game's session on two kinds of thread: the master server's TCP packets and the peers'
 * UDP packets arrive on network threads, update the session state under sessionMutex and are
 * queued under queueMutex, and handle, on the main thread, swaps the queues out, has the authority
 * judge each peer packet, and hands the master packets and the accepted peer packets to the
 * observers in place order. On the host, admission needs both a punch-through to the address,
 * recorded in punched, and a PlayerId greeting from it; whichever comes second completes it, and
 * greetings that come first wait in earlyGreetings. On a joining client the punch-through to the
 * host user named by JoinInfo sets the host address and sends the greeting. Because sessionMutex
 * is not recursive, steps that lock it again run after the locked block closes.
 */
#include "game/session/TolvekClient.h"

#include <algorithm>
#include <exception>
#include <iostream>

#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>

#include "engine/network/game_network/UdpPunchThroughRequest.h"
#include "engine/network/game_network/UdpPunchThroughResponse.h"
#include "engine/network/network/PingRequest.h"
#include "engine/network/network/PingResponse.h"
#include "engine/network/network/TimedLock.h"
#include "game/protocol/HostInfo.h"
#include "game/protocol/JoinAccepted.h"
#include "game/protocol/JoinInfo.h"
#include "game/protocol/RemovePlayer.h"
#include "game/session/RecordChecks.h"

namespace tolvek_network
{

namespace
{

// Enough for every seat, and a few strangers besides.
const std::size_t MAX_EARLY_GREETINGS = 8;

// Labels the game client leaves to the transport's other listeners.
bool isForOtherListeners(int label)
{
    // Returning here, before any check, leaves these labels out of the drop counters and the
    // queues.
    return label == network::PingRequest::LABEL || label == game_network::UdpPunchThroughRequest::LABEL ||
           label == game_network::UdpPunchThroughResponse::LABEL;
}

template <class T>
boost::shared_ptr<T> rebuild(const network::Packet& packet, boost::shared_ptr<T> fresh)
{
    // Builds the packet into the given fresh object; an empty pointer means the bytes did not
    // build, and every caller here treats that as a bad packet.
    return packet.buildInto(fresh) ? fresh : boost::shared_ptr<T>();
}

} // namespace

TolvekClient::TolvekClient(boost::shared_ptr<game_network::UdpPunchThroughClient> punchThroughClient)
    : events::EventHandler(FREQUENCY),
      punchThroughClient(punchThroughClient),
      queueMutex(new boost::timed_mutex()),
      localPlayer(new PlayerId(-1)),
      lifeToken(new int(0))
{
    // Without a punch-through client no slot is connected, and onJoinInfo skips its punch-through
    // request too.
    if (!punchThroughClient)
        return;
    // The slots expire with this client, whichever goes first.
    typedef game_network::UdpPunchThroughClient::Signal Signal;
    punchThroughClient->connectSucceeded(
        Signal::slot_type(&TolvekClient::onPunchThroughSucceeded, this, boost::placeholders::_1,
                          boost::placeholders::_2)
            .track(lifeToken));
    punchThroughClient->connectFailed(
        Signal::slot_type(&TolvekClient::onPunchThroughFailed, this, boost::placeholders::_1).track(lifeToken));
}

TolvekClient::~TolvekClient()
{
    // Resetting the tracked token first expires both slots before the members they use are
    // destroyed.
    lifeToken.reset();
}

void TolvekClient::addObserver(boost::shared_ptr<NetworkObserver> observer, int place)
{
    // A multimap puts a new entry after those of the same place.
    observers.emplace(place, observer);
}

void TolvekClient::releaseObservers()
{
    observers.clear();
}

void TolvekClient::setSessionFacts(boost::shared_ptr<const SessionFacts> facts)
{
    authority.setFacts(facts);
}

bool TolvekClient::isHost() const
{
    std::lock_guard<std::mutex> lock(sessionMutex);
    return host;
}

int TolvekClient::localPlayerId() const
{
    std::lock_guard<std::mutex> lock(sessionMutex);
    return localPlayer->playerId;
}

std::int32_t TolvekClient::hostUserId() const
{
    std::lock_guard<std::mutex> lock(sessionMutex);
    return hostUser;
}

bool TolvekClient::inSession() const
{
    // Reads without locking; every caller shown holds sessionMutex.
    return localPlayer->playerId != -1;
}

void TolvekClient::leaveSession()
{
    // The connection's pending packets are cleared first, then the session state under the lock,
    // and the authority after the lock is released.
    if (boost::shared_ptr<network::UdpConnection> connection = network::UdpPacketObserver::getConnection())
        connection->clearPendingPackets();
    {
        std::lock_guard<std::mutex> lock(sessionMutex);
        localPlayer->playerId = -1;
        hostAddress.reset();
        peers.clear();
        host = false;
        joining = false;
        punched.clear();
        // Each greeting still held counts as a NOT_ADMITTED drop as it is let go.
        dropGreetings();
        kicked.clear();
    }
    authority.reset();
}

void TolvekClient::kickPeer(int playerId)
{
    {
        std::lock_guard<std::mutex> lock(sessionMutex);
        boost::shared_ptr<network::UdpAddress> address = peers.get(playerId);
        // Only the host kicks, and only a player with an admitted address; the address is kept so
        // admit refuses it, whatever player id it later claims.
        if (!host || !address)
            return;
        kicked[playerId] = address;
    }
    // Called after the block closes: queueRemovePlayer locks sessionMutex itself, and std::mutex
    // is not recursive.
    queueRemovePlayer(playerId);
}

// The master server's packets, on the TCP thread.

void TolvekClient::onMasterPacket(boost::shared_ptr<network::TcpPacket> packet)
{
    // The three session records are handled here on the TCP thread; anything else is checked and
    // queued as it came.
    switch (packet->label())
    {
    case HostInfo::LABEL:
        onHostInfo(packet);
        return;
    case JoinInfo::LABEL:
        onJoinInfo(packet);
        return;
    case RemovePlayer::LABEL:
        onRemovePlayer(packet);
        return;
    case network::PingRequest::LABEL:
        return; // answered by the ping client
    default:
        break;
    }
    // An unknown label and a known label with bad values count as different drops; only a packet
    // passing both checks is queued.
    if (!isMasterLabel(packet->label()))
        authority.countDrop(packet->label(), DropReason::UNKNOWN_LABEL);
    else if (!checkMasterPacket(*packet))
        authority.countDrop(packet->label(), DropReason::BAD_VALUES);
    else
        queueMaster(packet);
}

void TolvekClient::onHostInfo(boost::shared_ptr<network::TcpPacket> packet)
{
    boost::shared_ptr<HostInfo> info = rebuild(*packet, boost::make_shared<HostInfo>());
    if (!info || !checkRecord(*info))
    {
        // Taken as a HostInfo naming nobody, and passed on as such.
        authority.countDrop(HostInfo::LABEL, DropReason::BAD_VALUES);
        info = boost::make_shared<HostInfo>();
        packet = boost::make_shared<network::TcpPacket>();
        packet->build(info);
    }
    {
        std::lock_guard<std::mutex> lock(sessionMutex);
        // A copy already in a session keeps its id; one in none becomes player 0.
        if (localPlayer->playerId == -1)
            localPlayer->playerId = 0;
        host = true;
        joining = false;
        hostAddress.reset();
    }
    // The removal is queued before the HostInfo itself, so observers see it first in the same
    // tick.
    if (info->idToRemove != -1)
        queueRemovePlayer(info->idToRemove);
    queueMaster(packet);
}

void TolvekClient::onJoinInfo(boost::shared_ptr<network::TcpPacket> packet)
{
    boost::shared_ptr<JoinInfo> info = rebuild(*packet, boost::make_shared<JoinInfo>());
    if (!info || !checkRecord(*info))
    {
        authority.countDrop(JoinInfo::LABEL, DropReason::BAD_VALUES);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(sessionMutex);
        localPlayer = boost::make_shared<PlayerId>(info->playerId);
        hostUser = info->hostUserId;
        host = false;
        // Every session field starts afresh for this join; joining stays true until
        // onPunchThroughSucceeded hears from this host user.
        joining = true;
        hostAddress.reset();
        peers.clear();
        dropGreetings();
        kicked.clear();
    }
    // Reset after the lock is released; the punch-through toward the host's user is then
    // requested, since the host address is known only once it succeeds.
    authority.reset();
    if (punchThroughClient)
        punchThroughClient->requestPunchThrough(info->hostUserId);
    if (info->idToRemove != -1)
        queueRemovePlayer(info->idToRemove);
    queueMaster(packet);
}

void TolvekClient::onRemovePlayer(boost::shared_ptr<network::TcpPacket> packet)
{
    boost::shared_ptr<RemovePlayer> removal = rebuild(*packet, boost::make_shared<RemovePlayer>());
    if (!removal || !checkRecord(*removal))
    {
        authority.countDrop(RemovePlayer::LABEL, DropReason::BAD_VALUES);
        return;
    }
    bool wasKicked = false;
    {
        std::lock_guard<std::mutex> lock(sessionMutex);
        peers.erase(removal->playerId);
        // The player has left the session: should it join again, the master
        // server lets it in anew, and so does this host.
        wasKicked = kicked.erase(removal->playerId) > 0;
    }
    authority.noteRemoved(removal->playerId);
    // The game heard of a kicked player's going at the kick; a second time
    // would find its row already free.
    if (!wasKicked)
        queueMaster(packet);
}

void TolvekClient::queueRemovePlayer(int playerId)
{
    {
        std::lock_guard<std::mutex> lock(sessionMutex);
        // Erased at once, so the seat is free and later packets from that address fail stillKnown
        // and peerIdOf before any RemovePlayer arrives from the master.
        peers.erase(playerId);
    }
    authority.noteRemoved(playerId);
    boost::shared_ptr<network::TcpPacket> packet = boost::make_shared<network::TcpPacket>();
    // Built locally and put on the master queue, so observers handle it like a RemovePlayer from
    // the master server.
    packet->build(boost::make_shared<RemovePlayer>(playerId));
    queueMaster(packet);
}

// The peers' packets, on the UDP threads.

void TolvekClient::onPeerPacket(boost::shared_ptr<network::UdpPacket> packet)
{
    const int label = packet->label();
    if (isForOtherListeners(label))
        return;
    Sender sender;
    sender.address = packet->address();
    bool admission = false;
    {
        std::lock_guard<std::mutex> lock(sessionMutex);
        // One reading of the session decides the whole chain below, with the lock held throughout.
        const bool session = inSession();
        if (session && !host)
        {
            // A client in a session hears only its host's address; before the punch-through to the
            // host finishes, hostAddress is empty and everything is dropped except a held PlayerId
            // greeting.
            if (!hostAddress || !hostAddress->equals(sender.address))
            {
                // The master may be making this copy the host right now.
                if (label == PlayerId::LABEL)
                    holdGreeting(packet);
                else
                    authority.countDrop(label, DropReason::WRONG_SENDER);
                return;
            }
            sender.fromHost = true;
        }
        // The label is checked only after the sender, so on a client a stranger's unknown label
        // counts as WRONG_SENDER.
        if (!messageRule(label))
        {
            authority.countDrop(label, DropReason::UNKNOWN_LABEL);
            return;
        }
        // Outside a session only a ping answer from a pinged address passes, queued with no player
        // id and fromHost false.
        if (!session && !(label == network::PingResponse::LABEL && isPinged(sender.address)))
        {
            authority.countDrop(label, DropReason::OUTSIDE_SESSION);
            return;
        }
        if (session && host)
        {
            // The sender's seat is found by address; NO_PLAYER means not admitted yet.
            sender.playerId = peerIdOf(sender.address);
            admission = label == PlayerId::LABEL;
            // A greeting from an address no punch-through has reached is held, not dropped, for
            // onPunchThroughSucceeded to admit.
            if (admission && !isIntroduced(sender.address))
            {
                holdGreeting(packet);
                return;
            }
            if (!admission && sender.playerId == Sender::NO_PLAYER &&
                !(label == network::PingResponse::LABEL && isPinged(sender.address)))
            {
                authority.countDrop(label, DropReason::NOT_ADMITTED);
                return;
            }
        }
    }
    // Admission runs after the lock is released, because admitPlayer and admitGreeting lock
    // sessionMutex again.
    if (admission)
    {
        if (!admitGreeting(packet))
            authority.countDrop(label, DropReason::NOT_ADMITTED);
        return;
    }
    queuePeer(packet, sender);
}

bool TolvekClient::admitGreeting(boost::shared_ptr<network::UdpPacket> packet)
{
    // A refused greeting is not queued: observers see only greetings that won a seat.
    if (!admitPlayer(*packet))
        return false;
    Sender sender;
    sender.address = packet->address();
    {
        std::lock_guard<std::mutex> lock(sessionMutex);
        // Looked up again after admission, so the queued greeting carries the seat just granted.
        sender.playerId = peerIdOf(sender.address);
    }
    queuePeer(packet, sender);
    return true;
}

bool TolvekClient::admitPlayer(const network::UdpPacket& packet)
{
    boost::shared_ptr<PlayerId> claimed = rebuild(packet, boost::make_shared<PlayerId>(0));
    if (!claimed)
        return false;
    {
        std::lock_guard<std::mutex> lock(sessionMutex);
        // Hosting is checked again under this lock, since the session may have changed after
        // onPeerPacket released it.
        if (!host || !admit(claimed->playerId, packet.address()))
            return false;
    }
    authority.noteAdmitted(claimed->playerId);
    // JoinAccepted goes reliably only after the seat is taken; a repeated greeting from the same
    // address for the same id is admitted and answered again.
    network::UdpPacketObserver::send(boost::make_shared<JoinAccepted>(), packet.address(), true);
    return true;
}

bool TolvekClient::admit(int playerId, const boost::shared_ptr<network::UdpAddress>& address)
{
    // Ids run from 0 to MAX_PLAYER_ID (4): a greeting claiming 5, -1 or this host's own id is
    // refused before any seat is looked at.
    if (!isIntroduced(address) || isKicked(address) || playerId < 0 || playerId > MAX_PLAYER_ID || playerId == localPlayer->playerId)
        return false;
    boost::shared_ptr<network::UdpAddress> holder = peers.get(playerId);
    // A seat held by another address is refused, and so is an address already in another seat:
    // address A in seat 2 claiming 3 fails.
    if (holder && !holder->equals(address))
        return false;
    const int held = peerIdOf(address);
    if (held != Sender::NO_PLAYER && held != playerId)
        return false;
    peers[playerId] = address;
    return true;
}

bool TolvekClient::isIntroduced(const boost::shared_ptr<network::UdpAddress>& address) const
{
    for (const auto& entry : punched)
        if (entry.second->equals(address))
            return true;
    return false;
}

bool TolvekClient::isKicked(const boost::shared_ptr<network::UdpAddress>& address) const
{
    for (const auto& held : kicked)
        if (held.second->equals(address))
            return true;
    return false;
}

// A held greeting is no drop yet: it is admitted when its sender's punch
// arrives. It counts as one when it is let go unheard.
void TolvekClient::holdGreeting(boost::shared_ptr<network::UdpPacket> packet)
{
    // One per address, the latest; the oldest goes when strangers fill the rest.
    auto same = std::find_if(earlyGreetings.begin(), earlyGreetings.end(),
                             [&](const boost::shared_ptr<network::UdpPacket>& held) {
                                 return held->address()->equals(packet->address());
                             });
    // With the cap of 8, a ninth stranger evicts the oldest held greeting and counts a drop; a
    // second greeting from a held address replaces the first with no count.
    if (same != earlyGreetings.end())
        earlyGreetings.erase(same);
    else if (earlyGreetings.size() >= MAX_EARLY_GREETINGS)
    {
        earlyGreetings.erase(earlyGreetings.begin());
        authority.countDrop(PlayerId::LABEL, DropReason::NOT_ADMITTED);
    }
    // Appended last, so the vector stays oldest first and eviction takes the front.
    earlyGreetings.push_back(packet);
}

void TolvekClient::dropGreetings()
{
    for (std::size_t held = 0; held < earlyGreetings.size(); ++held)
        authority.countDrop(PlayerId::LABEL, DropReason::NOT_ADMITTED);
    earlyGreetings.clear();
}

boost::shared_ptr<network::UdpPacket> TolvekClient::takeGreeting(const boost::shared_ptr<network::UdpAddress>& address)
{
    // The first match is taken; holdGreeting keeps at most one per address.
    for (auto held = earlyGreetings.begin(); held != earlyGreetings.end(); ++held)
        if ((*held)->address()->equals(address))
        {
            boost::shared_ptr<network::UdpPacket> packet = *held;
            earlyGreetings.erase(held);
            return packet;
        }
    return boost::shared_ptr<network::UdpPacket>();
}

int TolvekClient::peerIdOf(const boost::shared_ptr<network::UdpAddress>& address) const
{
    // Linear scan of the admitted seats; the first seat with an equal address wins.
    for (const auto& entry : peers)
        if (entry.second->equals(address))
            return entry.first;
    return Sender::NO_PLAYER;
}

bool TolvekClient::isPinged(const boost::shared_ptr<network::UdpAddress>& address) const
{
    // Null entries in the pinged list are skipped.
    for (const auto& entry : pinged)
        if (entry && entry->equals(address))
            return true;
    return false;
}

void TolvekClient::onPunchThroughSucceeded(std::int32_t userId, boost::shared_ptr<network::UdpAddress> address)
{
    std::cout << "\nConnected to player " << userId << std::flush;
    boost::shared_ptr<PlayerId> greeting;
    boost::shared_ptr<network::UdpPacket> early;
    {
        std::lock_guard<std::mutex> lock(sessionMutex);
        // Recorded whether hosting or joining, so the address counts as introduced for admission
        // on this host.
        punched[userId] = address;
        if (host)
            early = takeGreeting(address);
        // Only the join under way gets its host: a punch finishing after a
        // leave, or toward anyone else, changes nothing.
        else if (joining && userId == hostUser && inSession())
        {
            joining = false;
            hostAddress = address;
            greeting = boost::make_shared<PlayerId>(localPlayer->playerId);
        }
    }
    // Its drop was counted when it came.
    if (early)
        admitGreeting(early);
    // Sent after the lock is released, because sendToHost locks sessionMutex to read the
    // hostAddress just set.
    if (greeting)
        sendToHost(greeting, true);
}

void TolvekClient::onPunchThroughFailed(std::int32_t userId)
{
    std::cout << "\nFailed to connect to player " << userId << std::flush;
}

bool TolvekClient::isKnownAddress(boost::shared_ptr<network::UdpAddress> address) const
{
    // A null address is never known.
    if (!address)
        return false;
    std::lock_guard<std::mutex> lock(sessionMutex);
    return (hostAddress && hostAddress->equals(address)) || peerIdOf(address) != Sender::NO_PLAYER;
}

void TolvekClient::setPingedAddresses(const utils::PointerList<network::UdpAddress>& addresses)
{
    std::lock_guard<std::mutex> lock(sessionMutex);
    // Replaces the whole list, so addresses pinged earlier stop passing.
    pinged = addresses;
}

// Delivery, on the main thread.

void TolvekClient::queueMaster(boost::shared_ptr<network::TcpPacket> packet)
{
    network::TimedLock lock(queueMutex);
    // When the timed lock is not obtained the packet is not queued and no drop is counted.
    if (lock.ownsLock())
        masterQueue.add(packet);
}

void TolvekClient::queuePeer(boost::shared_ptr<network::UdpPacket> packet, const Sender& sender)
{
    network::TimedLock lock(queueMutex);
    // Same as queueMaster: without the timed lock the packet is not queued and nothing is counted.
    if (lock.ownsLock())
        peerQueue.emplace_back(packet, sender);
}

bool TolvekClient::stillKnown(const Sender& sender) const
{
    std::lock_guard<std::mutex> lock(sessionMutex);
    // Judged again at delivery because the session can change between queueing and the tick: a
    // client's packet must still come from the current host address, a host's from the address
    // still in that seat, anything else from a pinged address.
    if (inSession() && !host)
        return hostAddress && hostAddress->equals(sender.address);
    if (host && sender.playerId != Sender::NO_PLAYER)
    {
        boost::shared_ptr<network::UdpAddress> admitted = peers.get(sender.playerId);
        return admitted && admitted->equals(sender.address);
    }
    return isPinged(sender.address);
}

Standing TolvekClient::standing() const
{
    std::lock_guard<std::mutex> lock(sessionMutex);
    Standing now;
    // Taken under one lock, so the three fields agree with each other.
    now.inSession = inSession();
    now.isHost = host;
    now.localPlayerId = localPlayer->playerId;
    return now;
}

bool TolvekClient::handle(float /*elapsed*/)
{
    utils::PointerList<network::TcpPacket> masterPackets;
    std::vector<PeerEntry> arrived;
    {
        network::TimedLock lock(queueMutex);
        // A tick that cannot take the queue lock delivers nothing; the packets stay queued for the
        // next tick.
        if (!lock.ownsLock())
            return true;
        masterPackets.swap(masterQueue);
        arrived.swap(peerQueue);
    }
    // One standing serves the whole tick; stillKnown adds a live check of each sender.
    const Standing start = standing();
    std::vector<PeerEntry> accepted;
    for (const PeerEntry& entry : arrived)
        if (authority.judge(*entry.first, entry.second, start, stillKnown(entry.second)))
            accepted.push_back(entry);

    // Taken before the packets are handed out: those that came before the loss go first.
    const bool lost = masterLost.exchange(false);
    // A copy kept, so an observer may register another while it runs.
    const std::multimap<int, boost::shared_ptr<NetworkObserver>> current = observers;
    for (const auto& placed : current)
    {
        const boost::shared_ptr<NetworkObserver>& observer = placed.second;
        // Checked for each observer: one of them may end the session mid-tick.
        if (observer->isSessionOnly() && localPlayerId() == -1)
            continue;
        deliver(*observer, masterPackets, accepted);
    }
    // The loss is told after all packets, to every observer, session-only ones included.
    if (lost)
        for (const auto& placed : current)
            tellMasterLost(*placed.second);
    return true;
}

void TolvekClient::tellMasterLost(NetworkObserver& observer)
{
    try
    {
        observer.onMasterDisconnected();
    }
    catch (const std::exception& error)
    {
        std::cout << "\nA handler failed on the master server's loss: " << error.what() << std::flush;
    }
}

void TolvekClient::deliver(NetworkObserver& observer, const utils::PointerList<network::TcpPacket>& masterPackets,
                           const std::vector<PeerEntry>& peerPackets)
{
    // A fault in one handler must not end the loop or keep the packet from the others.
    auto guarded = [this](int label, auto call) {
        try
        {
            call();
        }
        catch (const std::exception& error)
        {
            std::cout << "\nA handler failed on message " << label << ": " << error.what() << std::flush;
            // A failure counts one drop for that label per failing observer; the other observers
            // still get the packet.
            authority.countDrop(label, DropReason::OBSERVER_FAILED);
        }
        catch (...)
        {
            std::cout << "\nA handler failed on message " << label << std::flush;
            authority.countDrop(label, DropReason::OBSERVER_FAILED);
        }
    };
    // Every master packet goes before any peer packet, each list in queue order.
    for (const boost::shared_ptr<network::TcpPacket>& packet : masterPackets)
        guarded(packet->label(), [&] { observer.onMasterPacket(packet); });
    for (const PeerEntry& entry : peerPackets)
        guarded(entry.first->label(), [&] { observer.onPeerPacket(entry.first, entry.second); });
}

} // namespace tolvek_network

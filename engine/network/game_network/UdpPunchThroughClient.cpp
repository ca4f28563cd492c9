/*
 * Runs this player's punch-throughs toward other users, fed by the master server over TCP. The
 * external address is kept to spot users behind the same public address. Each user description
 * starts a punch, unless the user is already known or already being punched toward. A worker
 * thread advances the pending punches each tick. A punch that gives up falls back to the user's
 * Steam address when it can; otherwise it is kept as unanswered and reported failed. A UDP request
 * or response from the user completes a pending or unanswered punch, records the address and
 * reports success.
 */
#include "engine/network/game_network/UdpPunchThroughClient.h"

#include <iostream>

#include <boost/pointer_cast.hpp>

#include "engine/core/boost_wrapper/Sleep.h"
#include "engine/network/game_network/ExternalIpAddress.h"
#include "engine/network/game_network/UdpPunchThroughRequest.h"
#include "engine/network/game_network/UdpPunchThroughResponse.h"
#include "engine/network/game_network/UpdateAsioUdpAddress.h"
#include "engine/network/network/TimedLock.h"

namespace game_network
{

using network::TimedLock;

UdpPunchThroughClient::UdpPunchThroughClient() : UdpPunchThroughClient(steam::SteamSystem::getInstance())
{
}

UdpPunchThroughClient::UdpPunchThroughClient(boost::shared_ptr<steam::SteamSystem> steamSystem)
    : knownAddressesMutex(new boost::timed_mutex()),
      pendingPunchesMutex(new boost::timed_mutex()),
      steamSystem(steamSystem)
{
    thread.reset(new boost::thread([this] { run(); }));
}

UdpPunchThroughClient::~UdpPunchThroughClient()
{
    running = false;
    // running is cleared before the join, so the loop ends after its current sleep, before the
    // members it uses are destroyed.
    thread->join();
}

void UdpPunchThroughClient::requestPunchThrough(std::int32_t userId)
{
    // This goes over TCP to the master server; a punch starts only when the master server then
    // sends the user's description.
    TcpPacketObserver::send(boost::shared_ptr<UdpPunchThroughRequest>(new UdpPunchThroughRequest(userId)));
}

void UdpPunchThroughClient::connectSucceeded(const Signal::slot_type& slot)
{
    succeeded.connect(slot);
}

void UdpPunchThroughClient::connectFailed(const Signal::slot_type& slot)
{
    failed.connect(slot);
}

std::int32_t UdpPunchThroughClient::ownUserId() const
{
    boost::shared_ptr<network::TcpConnection> connection = TcpPacketObserver::getConnection();
    return connection ? connection->getId() : -1;
}

void UdpPunchThroughClient::onPacket(boost::shared_ptr<network::TcpPacket> packet)
{
    if (packet->label() == ExternalIpAddress::LABEL)
    {
        boost::shared_ptr<ExternalIpAddress> external(new ExternalIpAddress());
        // Kept as text, to be compared with the text of each user's public IP.
        if (packet->buildInto(external))
            externalIp = external->address.toString();
    }
    else if (packet->label() == UserInfo::LABEL)
    {
        boost::shared_ptr<UserInfo> info(new UserInfo());
        if (packet->buildInto(info))
            startPunchThrough(info);
    }
}

void UdpPunchThroughClient::onPacket(boost::shared_ptr<network::UdpPacket> packet)
{
    if (packet->label() == UdpPunchThroughRequest::LABEL)
    {
        boost::shared_ptr<UdpPunchThroughRequest> request(new UdpPunchThroughRequest());
        if (!packet->buildInto(request))
            return;
        answerRequest(request->userId, packet->address());
        // A request from the user also counts as reaching him, so a punch can complete without
        // waiting for his response.
        completePunchThrough(request->userId, packet->address());
    }
    else if (packet->label() == UdpPunchThroughResponse::LABEL)
    {
        boost::shared_ptr<UdpPunchThroughResponse> response(new UdpPunchThroughResponse());
        if (packet->buildInto(response))
            completePunchThrough(response->userId, packet->address());
    }
}

void UdpPunchThroughClient::answerRequest(std::int32_t userId, boost::shared_ptr<network::UdpAddress> sender)
{
    // Resends go only to where this copy itself aims or has already reached the
    // user; anyone else gets one plain answer, which still lets a peer whose
    // introduction came first complete its punch.
    bool reliable = isKnownAt(userId, sender);
    {
        TimedLock lock(pendingPunchesMutex);
        // If this lock is not taken, the punches are not consulted, and reliability rests on the
        // known address alone.
        if (lock.ownsLock())
            if (boost::shared_ptr<UdpPunchThrough> punch = punchToward(userId))
                reliable = reliable || punch->isReachedFrom(sender);
    }
    UdpPacketObserver::send(boost::shared_ptr<UdpPunchThroughResponse>(new UdpPunchThroughResponse(ownUserId())),
                            sender, reliable);
}

bool UdpPunchThroughClient::isKnownAt(std::int32_t userId, boost::shared_ptr<network::UdpAddress> address)
{
    TimedLock lock(knownAddressesMutex);
    if (!lock.ownsLock())
        return false;
    boost::shared_ptr<network::UdpAddress> known = knownAddresses.get(userId);
    return known && known->equals(address);
}

void UdpPunchThroughClient::startPunchThrough(boost::shared_ptr<UserInfo> info)
{
    const std::int32_t userId = info->userId;
    boost::shared_ptr<network::UdpAddress> known;
    {
        TimedLock lock(knownAddressesMutex);
        if (!lock.ownsLock())
            return;
        known = knownAddresses.get(userId);
    }
    if (known)
    {
        // A user reached before is reported at once, at his remembered address, and no new punch
        // starts.
        succeeded(userId, known);
        return;
    }

    TimedLock lock(pendingPunchesMutex);
    // A punch already under way for the user is kept; a second description does not restart it.
    if (!lock.ownsLock() || pendingPunches.get(userId))
        return;
    // Behind the same public address as this copy: the user's own network reaches him.
    boost::shared_ptr<network::UdpAddress> target = info->publicAddress;
    if (info->publicAddress && info->publicAddress->getEndpoint().address().to_string() == externalIp)
        target = info->localAddress;
    utils::PointerList<network::UdpAddress> named;
    // Both addresses are named even when one of them is the target, so a reply from the other
    // still counts.
    named.add(info->publicAddress);
    named.add(info->localAddress);
    // A new punch replaces any unanswered one, so later replies are judged against the fresh
    // punch.
    unansweredPunches.erase(userId);
    pendingPunches[userId] = boost::shared_ptr<UdpPunchThrough>(new UdpPunchThrough(
        UdpPacketObserver::getConnection(), target, info->steamAddress, ownUserId(), named));
}

void UdpPunchThroughClient::completePunchThrough(std::int32_t userId, boost::shared_ptr<network::UdpAddress> address)
{
    boost::shared_ptr<UdpPunchThrough> punch;
    {
        TimedLock lock(pendingPunchesMutex);
        if (!lock.ownsLock())
            return;
        punch = punchToward(userId);
        // Only the user being punched toward, and only from where he can be.
        if (!punch || !punch->isReachedFrom(address))
            return;
        // Removed while still locked, so a second reply for the same user finds no punch and
        // reports no second success.
        pendingPunches.erase(userId);
        unansweredPunches.erase(userId);
    }
    // The user was reached at a plain-UDP address other than the target, such as another port or a
    // named address, so the master server is told the address that worked.
    if (address->kind() == network::UdpAddress::ASIO_KIND && !punch->isTarget(address))
        TcpPacketObserver::send(boost::shared_ptr<UpdateAsioUdpAddress>(
            new UpdateAsioUdpAddress(userId, boost::static_pointer_cast<network::AsioUdpAddress>(address))));
    {
        TimedLock lock(knownAddressesMutex);
        if (lock.ownsLock())
            knownAddresses[userId] = address;
    }
    // No lock is held here, so slots may call back into this client.
    succeeded(userId, address);
}

// The punch under way toward the user, or the one that gave up unanswered;
// the caller holds the pending punches' mutex.
boost::shared_ptr<UdpPunchThrough> UdpPunchThroughClient::punchToward(std::int32_t userId)
{
    boost::shared_ptr<UdpPunchThrough> punch = pendingPunches.get(userId);
    return punch ? punch : unansweredPunches.get(userId);
}

void UdpPunchThroughClient::run()
{
    while (running)
    {
        boost_wrapper::sleep(TICK_MS, boost_wrapper::MILLISECONDS);
        TimedLock lock(pendingPunchesMutex);
        if (!lock.ownsLock())
            continue;
        // The loop runs over a copy, so erasing finished punches from the map does not disturb it.
        const utils::IntPointerMap<UdpPunchThrough> punches = pendingPunches;
        for (const auto& entry : punches)
        {
            if (entry.second->update(STEP))
                continue;
            pendingPunches.erase(entry.first);
            // A slot's failure must not end the punch thread.
            try
            {
                // giveUp runs with the pending punches' mutex still held, which its write to the
                // unanswered punches needs; the slots it raises run under that lock too.
                giveUp(entry.first, entry.second);
            }
            catch (const std::exception& error)
            {
                std::cout << "\nPunch-through handler failed: " << error.what() << std::flush;
            }
        }
    }
}

void UdpPunchThroughClient::giveUp(std::int32_t userId, const boost::shared_ptr<UdpPunchThrough>& punch)
{
    boost::shared_ptr<network::UdpAddress> steamAddress = punch->steamAddress();
    // Steam is the fallback only when this copy has a Steam user and the punch carries a valid
    // Steam address; later descriptions of the user then succeed at once.
    if (steamSystem && steamSystem->hasUser() && steamAddress && steamAddress->isValid())
    {
        {
            TimedLock lock(knownAddressesMutex);
            if (lock.ownsLock())
                knownAddresses[userId] = steamAddress;
        }
        succeeded(userId, steamAddress);
        return;
    }
    // A copy that stalled past the last request can still answer: a player
    // let into a session must not stay unreached for the whole of it.
    unansweredPunches[userId] = punch;
    // The target reported may be the local address, chosen for a user behind the same public IP.
    failed(userId, punch->target());
}

} // namespace game_network

/*
 * Runs one UDP socket with optional reliability. A send goes out with a non-blocking sendto from
 * the caller's thread, and falls back to an async send on the I/O thread when the buffer is full.
 * A reliable packet waits in a pending map, keyed by destination and id, until an ack with that
 * key arrives; meanwhile a resend thread walks the map within a send budget. Reception loops on
 * the I/O thread: it acks each reliable arrival and filters repeats through a small ring before
 * calling onAsioPacket.
 */
#include "engine/network/network/AsioUdpConnectionHandler.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <string>
#include <utility>

#include <boost/asio/post.hpp>
#include <boost/exception/exception.hpp>
#include <boost/functional/hash.hpp>
#include <boost/make_shared.hpp>

#include "engine/core/boost_wrapper/Sleep.h"
#include "engine/network/network/AsioUdpAckPacket.h"
#include "engine/network/network/MasterServer.h"
#include "engine/network/network/TimedLock.h"

#include <sys/socket.h>

namespace network
{

// This is the hook boost::hash finds for PendingKey. A v4 address hashes as its 32-bit value and
// any other through its text, and then the port and the id are mixed in.
std::size_t hash_value(const PendingKey& key)
{
    std::size_t seed = 0;
    const boost::asio::ip::address& address = key.destination.address();
    if (address.is_v4())
        boost::hash_combine(seed, address.to_v4().to_uint());
    else
        boost::hash_combine(seed, address.to_string());
    boost::hash_combine(seed, key.destination.port());
    boost::hash_combine(seed, key.id);
    return seed;
}

AsioUdpConnectionHandler::AsioUdpConnectionHandler(boost::shared_ptr<Socket> socket)
    : socket(socket), mutex(new boost::timed_mutex())
{
}

AsioUdpConnectionHandler::~AsioUdpConnectionHandler()
{
    if (!running)
        return;
    // Clearing running lets resendLoop leave after its current tick; joining before closeSocket
    // means no resend is under way when the socket closes.
    running = false;
    if (resendThread)
        resendThread->join();
    closeSocket();
}

void AsioUdpConnectionHandler::closeSocket()
{
    std::lock_guard<std::mutex> lock(socketMutex);
    boost::system::error_code ignored;
    socket->shutdown(Socket::shutdown_both, ignored);
    socket->close(ignored);
}

void AsioUdpConnectionHandler::start()
{
    // The first receive is started on the I/O thread like every later one.
    boost::shared_ptr<AsioUdpConnectionHandler> self = weak_from_this().lock();
    if (self)
        boost::asio::post(socket->get_executor(), [self] { self->startReceive(); });
    running = true;
    resendThread.reset(new boost::thread([this] { resendLoop(); }));
}

PendingKey AsioUdpConnectionHandler::keyOf(const AsioUdpPacket& packet)
{
    return PendingKey{packet.peerAddress().getEndpoint(), packet.id()};
}

void AsioUdpConnectionHandler::sendPacket(boost::shared_ptr<AsioUdpPacket> packet)
{
    try
    {
        // A handler being destroyed sends nothing more. Until then its socket
        // stays: callers hold the handler, and its destructor joins the
        // resend thread before it closes the socket.
        if (weak_from_this().expired())
            return;
        std::string text = packet->toString();
        const boost::asio::ip::udp::endpoint destination = packet->peerAddress().getEndpoint();
        // Any failure other than a full buffer counts as done and the datagram is dropped;
        // reliable packets are covered by later resends.
        if (!sendNow(text, destination))
            sendLater(std::move(text), destination);
    }
    catch (const boost::exception&)
    {
    }
}

// False only when the socket's send buffer is full.
bool AsioUdpConnectionHandler::sendNow(const std::string& text, const boost::asio::ip::udp::endpoint& destination)
{
    std::lock_guard<std::mutex> lock(socketMutex);
    if (!socket->is_open())
        return true;
    // The raw sendto with MSG_DONTWAIT keeps the caller from blocking, and MSG_NOSIGNAL keeps a
    // failed send from raising a signal.
    const ssize_t sent = ::sendto(socket->native_handle(), text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                                  destination.data(), destination.size());
    // For example, -1 with EAGAIN returns false and the datagram is queued; -1 with ECONNREFUSED
    // returns true and the datagram is dropped.
    return sent >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
}

// The I/O thread sends it once the socket takes it again. The reference moves
// along, so that the last one is never dropped on the resend thread, which
// the destructor joins.
void AsioUdpConnectionHandler::sendLater(std::string text, const boost::asio::ip::udp::endpoint& destination)
{
    boost::shared_ptr<AsioUdpConnectionHandler> self = weak_from_this().lock();
    if (!self)
        return;
    // The text sits in a shared pointer held by the completion handler, so the buffer outlives the
    // async send.
    auto kept = boost::make_shared<std::string>(std::move(text));
    Socket& target = *socket;
    boost::asio::post(target.get_executor(), [self = std::move(self), kept, destination] {
        self->socket->async_send_to(boost::asio::buffer(*kept), destination,
                                    [self, kept](const boost::system::error_code&, std::size_t) {});
    });
}

void AsioUdpConnectionHandler::sendReliable(boost::shared_ptr<AsioUdpReliablePacket> packet)
{
    {
        TimedLock lock(mutex);
        // If the timed lock fails, the packet is still sent once but is never tracked. A new
        // packet with an equal destination and id replaces the older entry.
        if (lock.ownsLock())
            pending[keyOf(*packet)] = packet;
    }
    sendPacket(packet);
}

void AsioUdpConnectionHandler::clearPendingPackets()
{
    TimedLock lock(mutex);
    if (lock.ownsLock())
        pending.clear();
}

std::size_t AsioUdpConnectionHandler::pendingCount() const
{
    TimedLock lock(mutex);
    return lock.ownsLock() ? pending.size() : 0;
}

boost::shared_ptr<AsioUdpAddress> AsioUdpConnectionHandler::localAddress() const
{
    // Connecting a UDP socket sends nothing; it only picks the route.
    boost::asio::io_context service;
    boost::asio::ip::udp::resolver resolver(service);
    const auto results = resolver.resolve(boost::asio::ip::udp::v4(), MasterServer::host(),
                                          std::to_string(MasterServer::port()));
    Socket probe(service);
    probe.connect(results.begin()->endpoint());
    const std::string text = probe.local_endpoint().address().to_string();
    // The probe's local IP is paired with the real socket's port, not with the probe's port.
    return boost::shared_ptr<AsioUdpAddress>(new AsioUdpAddress(text, socket->local_endpoint().port()));
}

void AsioUdpConnectionHandler::resendLoop()
{
    int carry = 0;
    const Sleeper sleep = [] { boost_wrapper::sleep(RESEND_PERIOD_MS, boost_wrapper::MILLISECONDS); };
    const Sender send = [this](boost::shared_ptr<AsioUdpPacket> packet) { sendPacket(packet); };
    while (running)
        resendTick(carry, sleep, send);
}

// Worked example: if a walk spends a cost of 2000, carry becomes 334. The next tick only pays it
// off (max(334 - 1666, 0) = 0) and returns. The tick after that resumes the walk, and the sent
// flags skip packets already sent in this cycle.
void AsioUdpConnectionHandler::resendTick(int& carry, const Sleeper& sleep, const Sender& send)
{
    sleep();
    if (carry > 0)
    {
        carry = std::max(carry - SEND_BUDGET, 0);
        return;
    }
    TimedLock lock(mutex);
    if (!lock.ownsLock())
        return;
    int cost = 0;
    for (auto it = pending.begin(); it != pending.end(); ++it)
    {
        AsioUdpReliablePacket& packet = *it->second;
        // Each visit ages the packet, sent this cycle or not. At 1/60 per visit, a TIME_TO_LIVE of
        // 30 lasts 1800 visits.
        packet.decreaseTimeToLive(VISIT_COST);
        if (packet.isSent())
            continue;
        send(it->second);
        packet.markSent();
        cost += packet.sendCost();
        // An expired packet still goes out one last time; erasing it invalidates the iterator, so
        // the tick must end here.
        if (packet.isExpired())
        {
            pending.erase(it);
            carry = std::max(cost - SEND_BUDGET, 0);
            return;
        }
        if (cost >= SEND_BUDGET)
        {
            // The packets not sent yet go first in the next ticks of this cycle.
            carry = cost - SEND_BUDGET;
            return;
        }
    }
    // A walk that never hit the budget ends the cycle. Resetting every flag makes the next tick
    // send each pending packet again.
    for (auto& entry : pending)
        entry.second->clearSent();
    carry = std::max(cost - SEND_BUDGET, 0);
}

void AsioUdpConnectionHandler::startReceive()
{
    try
    {
        boost::shared_ptr<AsioUdpConnectionHandler> self = weak_from_this().lock();
        if (!self)
            return;
        // The handler holds self, which keeps this object alive while a receive is outstanding.
        // receiveBuffer and senderEndpoint are shared, so only one receive may be in flight.
        socket->async_receive_from(
            boost::asio::buffer(receiveBuffer), senderEndpoint,
            [self](const boost::system::error_code& error, std::size_t bytes) { self->onReceive(error, bytes); });
    }
    catch (const boost::exception&)
    {
    }
}

void AsioUdpConnectionHandler::onReceive(const boost::system::error_code& error, std::size_t bytes)
{
    // Only closing the socket ends reception; any other error (an earlier
    // send that bounced) must not. A receive on a closed socket fails at once,
    // so asking again would spin.
    if (error == boost::asio::error::operation_aborted || !socket->is_open())
        return;
    // A count of RECEIVE_BUFFER_SIZE + 1 (16385) means the datagram did not fit and was cut short,
    // so it is dropped.
    if (!error && bytes <= RECEIVE_BUFFER_SIZE)
        handleDatagram(std::string(receiveBuffer.data(), bytes));
    startReceive();
}

void AsioUdpConnectionHandler::handleDatagram(std::string text)
{
    auto packet = boost::make_shared<AsioUdpPacket>(boost::make_shared<AsioUdpAddress>(senderEndpoint));
    if (!packet->fromString(std::move(text)))
        return;
    if (packet->isAck())
    {
        onAck(packet);
        return;
    }
    if (packet->isReliable() && !acceptReliable(packet))
        return;
    try
    {
        onAsioPacket(packet);
    }
    catch (const std::exception&)
    {
        // A listener's failure with one packet must not end reception.
    }
}

void AsioUdpConnectionHandler::onAck(boost::shared_ptr<AsioUdpPacket> ack)
{
    TimedLock lock(mutex);
    if (lock.ownsLock())
        pending.erase(keyOf(*ack));
}

bool AsioUdpConnectionHandler::acceptReliable(boost::shared_ptr<AsioUdpPacket> packet)
{
    // Every arrival is acknowledged: the first acknowledgement may have been lost.
    sendAck(packet);
    // Ids repeat only after 513 packets to one destination, far beyond the 128 keys held here.
    const ReceivedKey key{packet->peerAddress().getEndpoint(), packet->id(), packet->label()};
    if (isDuplicate(key))
        return false;
    received[receivedNext] = key;
    // After 130 accepted packets, receivedNext is 2, slots 0 and 1 hold the two newest keys, and
    // receivedCount stays at 128.
    receivedNext = (receivedNext + 1) % REPEAT_WINDOW;
    receivedCount = std::min(receivedCount + 1, REPEAT_WINDOW);
    return true;
}

bool AsioUdpConnectionHandler::isDuplicate(const ReceivedKey& key) const
{
    for (std::size_t i = 0; i < receivedCount; ++i)
    {
        const ReceivedKey& seen = received[i];
        if (seen.id == key.id && seen.label == key.label && seen.sender == key.sender)
            return true;
    }
    return false;
}

void AsioUdpConnectionHandler::sendAck(boost::shared_ptr<AsioUdpPacket> packet)
{
    sendPacket(boost::make_shared<AsioUdpAckPacket>(packet));
}

} // namespace network

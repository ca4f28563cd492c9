#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>

#include <boost/asio/ip/udp.hpp>
#include <boost/enable_shared_from_this.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>

#include "engine/core/utils/PointerList.h"
#include "engine/core/utils/PointerMap.h"
#include "engine/network/network/AsioUdpAddress.h"
#include "engine/network/network/AsioUdpReliablePacket.h"

namespace network
{

// Pending reliable packets are known by destination and id: an
// acknowledgement cancels a packet only when it comes from where it was sent.
struct PendingKey
{
    boost::asio::ip::udp::endpoint destination;
    int id;

    bool operator==(const PendingKey& other) const
    {
        return id == other.id && destination == other.destination;
    }
};
std::size_t hash_value(const PendingKey& key);

// What the repeat window remembers of a reliable packet it let through.
struct ReceivedKey
{
    boost::asio::ip::udp::endpoint sender;
    int id;
    int label;
};

// Packets over one plain UDP socket. Reliable packets wait until their
// receiver acknowledges them and are resent meanwhile at a paced rate; the
// receiving side acknowledges them and drops repeats of the last ones it took.
// There is no ordering. Owned through a shared pointer: every outstanding
// socket operation keeps it alive.
class AsioUdpConnectionHandler : public boost::enable_shared_from_this<AsioUdpConnectionHandler>
{
public:
    static constexpr std::size_t RECEIVE_BUFFER_SIZE = 16384;
    static constexpr std::size_t REPEAT_WINDOW = 128;
    static constexpr float TIME_TO_LIVE = 30.0f;
    // Taken off a pending packet each time a resend walk passes it.
    static constexpr float VISIT_COST = 1.0f / 60.0f;
    static constexpr float RESEND_PERIOD_MS = 16.666666f;
    // Send cost a resend tick may spend; more is paid back by skipped ticks.
    static constexpr int SEND_BUDGET = 1666;

    typedef boost::asio::ip::udp::socket Socket;
    typedef std::function<void()> Sleeper;
    typedef std::function<void(boost::shared_ptr<AsioUdpPacket>)> Sender;

    // The socket is open and bound; its I/O thread runs every socket operation.
    explicit AsioUdpConnectionHandler(boost::shared_ptr<Socket> socket);
    virtual ~AsioUdpConnectionHandler();

    // Every packet delivered (never acknowledgements), on the I/O thread, no lock held.
    virtual void onAsioPacket(boost::shared_ptr<AsioUdpPacket> packet) = 0;

    void start();
    template <class T>
    void send(boost::shared_ptr<T> message, boost::shared_ptr<AsioUdpAddress> address, bool reliable);
    // Sends one finished packet once, from the caller's thread.
    void sendPacket(boost::shared_ptr<AsioUdpPacket> packet);
    // Keeps a finished reliable packet for resending, then sends it once.
    void sendReliable(boost::shared_ptr<AsioUdpReliablePacket> packet);
    void clearPendingPackets();
    // Shuts the socket down and closes it, never while a send uses it.
    void closeSocket();
    std::size_t pendingCount() const;
    // This machine's address toward the master server, with this socket's port.
    boost::shared_ptr<AsioUdpAddress> localAddress() const;

    // One pass of the resend thread. carry is the send cost still owed from
    // earlier passes.
    void resendTick(int& carry, const Sleeper& sleep, const Sender& send);

private:
    void resendLoop();
    bool sendNow(const std::string& text, const boost::asio::ip::udp::endpoint& destination);
    void sendLater(std::string text, const boost::asio::ip::udp::endpoint& destination);
    void startReceive();
    void onReceive(const boost::system::error_code& error, std::size_t bytes);
    void handleDatagram(std::string text);
    void onAck(boost::shared_ptr<AsioUdpPacket> ack);
    bool acceptReliable(boost::shared_ptr<AsioUdpPacket> packet);
    bool isDuplicate(const ReceivedKey& key) const;
    void sendAck(boost::shared_ptr<AsioUdpPacket> packet);
    static PendingKey keyOf(const AsioUdpPacket& packet);

    boost::shared_ptr<Socket> socket;
    // Sends go out from their callers' threads, which the system allows on
    // one socket; this only keeps closing the socket from meeting one.
    std::mutex socketMutex;
    // One byte more than a datagram may have, so a longer one shows itself.
    std::array<char, RECEIVE_BUFFER_SIZE + 1> receiveBuffer;
    boost::asio::ip::udp::endpoint senderEndpoint;
    boost::shared_ptr<boost::thread> resendThread;
    utils::PointerMap<PendingKey, AsioUdpReliablePacket> pending;
    // The last REPEAT_WINDOW reliable packets let through, oldest overwritten
    // first. Touched only on the I/O thread.
    std::array<ReceivedKey, REPEAT_WINDOW> received;
    std::size_t receivedCount = 0;
    std::size_t receivedNext = 0;
    boost::shared_ptr<boost::timed_mutex> mutex;
    std::atomic<bool> running{false};
};

template <class T>
void AsioUdpConnectionHandler::send(boost::shared_ptr<T> message, boost::shared_ptr<AsioUdpAddress> address,
                                    bool reliable)
{
    if (reliable)
    {
        auto packet = boost::make_shared<AsioUdpReliablePacket>(address, TIME_TO_LIVE);
        packet->build(message);
        sendReliable(packet);
        return;
    }
    auto packet = boost::make_shared<AsioUdpPacket>(address);
    packet->build(message);
    sendPacket(packet);
}

} // namespace network

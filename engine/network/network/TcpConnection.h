#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include <boost/asio/ip/tcp.hpp>
#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>
#include <boost/thread/mutex.hpp>

#include "engine/network/network/TcpFrameReader.h"
#include "engine/network/network/TcpPacket.h"

namespace network
{

// The one TCP stream to the master server. Reads and writes complete on the TCP
// client's I/O thread; sends from any thread are queued there and written one
// after the other, so packet texts never interleave.
class TcpConnection : public boost::enable_shared_from_this<TcpConnection>
{
public:
    typedef boost::signals2::signal<void(boost::shared_ptr<TcpConnection>, boost::shared_ptr<TcpPacket>)>
        PacketSignal;
    typedef boost::signals2::signal<void(boost::shared_ptr<TcpConnection>)> ClosedSignal;

    // A packet text longer than maxPacket closes the connection.
    explicit TcpConnection(boost::shared_ptr<boost::asio::ip::tcp::socket> socket,
                           std::size_t maxPacket = TcpFrameReader::MAX_PENDING);
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;
    virtual ~TcpConnection();

    void start();

    template <class T>
    void send(boost::shared_ptr<T> record)
    {
        boost::shared_ptr<TcpPacket> packet(new TcpPacket());
        packet->build(record);
        sendPacket(packet);
    }
    // Virtual so a test can keep what would go down the stream.
    virtual void sendPacket(boost::shared_ptr<TcpPacket> packet);

    // Waits until every packet handed over so far has been written or dropped,
    // or the time has run out (then false). For senders that cannot wait for
    // the I/O thread otherwise, such as a crash report before the process ends.
    bool waitUntilWritten(int milliseconds);

    // Throws boost::system::system_error ("shutdown" or "close") when the socket
    // refuses; a connection closes at most once.
    void close(bool notify);

    void connectPacketReceived(const PacketSignal::slot_type& slot);
    void connectClosed(const ClosedSignal::slot_type& slot);

    void setId(int value) { id = value; }
    int getId() const { return id; }
    bool isOpen() const { return open; }

private:
    static const std::size_t READ_BUFFER_SIZE = 16384;

    void startRead();
    void onRead(const boost::system::error_code& error, std::size_t size);
    void deliver(boost::shared_ptr<TcpPacket> packet);
    void writeNext();
    void onWrite(const boost::system::error_code& error);
    // Closing from a completion on the I/O thread: nothing may escape.
    void closeQuietly();
    void countWritten(std::size_t count);

    boost::shared_ptr<boost::asio::ip::tcp::socket> socket;
    TcpFrameReader received;
    char readBuffer[READ_BUFFER_SIZE];
    PacketSignal packetSignal;
    ClosedSignal closedSignal;
    boost::shared_ptr<boost::timed_mutex> mutex;
    std::deque<std::string> writeQueue; // touched on the I/O thread only
    std::mutex writtenMutex;
    std::condition_variable writtenChanged;
    std::uint64_t handedOver = 0; // both under writtenMutex
    std::uint64_t written = 0;
    std::atomic<bool> open{false};
    std::atomic<std::int32_t> id{-1};
};

} // namespace network

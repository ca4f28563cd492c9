/*
 * Runs one TCP stream: each read is appended to a frame reader, split into packet texts, parsed,
 * and passed to the packet-signal slots under a timed mutex. Sends are posted to the socket's
 * executor, queued, and written one at a time. The handedOver and written counters let
 * waitUntilWritten block a sender until its packets are gone. Any read or write error, or a bad
 * frame, closes the socket once. start must run only after a shared pointer owns the object;
 * otherwise shared_from_this throws in startRead and no read is issued.
 */
#include "engine/network/network/TcpConnection.h"

#include <chrono>
#include <iostream>

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/bind/bind.hpp>
#include <boost/chrono.hpp>

namespace network
{

namespace
{

// How long deliver and connectPacketReceived wait for the slot mutex before giving up.
const boost::chrono::seconds LOCK_DEADLINE(60);

} // namespace

TcpConnection::TcpConnection(boost::shared_ptr<boost::asio::ip::tcp::socket> socket, std::size_t maxPacket)
    : socket(socket), received(maxPacket), mutex(new boost::timed_mutex())
{
}

TcpConnection::~TcpConnection()
{
    closeQuietly();
}

void TcpConnection::start()
{
    startRead();
    // Until this is set, close returns at once, so a connection that was never started is never
    // shut down.
    open = true;
}

void TcpConnection::startRead()
{
    try
    {
        // The bound shared_from_this keeps the connection alive while the read is pending.
        socket->async_read_some(boost::asio::buffer(readBuffer, READ_BUFFER_SIZE),
                                boost::bind(&TcpConnection::onRead, shared_from_this(),
                                            boost::placeholders::_1, boost::placeholders::_2));
    }
    catch (const std::exception&)
    {
        // Not owned by a shared pointer, or the socket is gone: no read pending.
    }
}

void TcpConnection::onRead(const boost::system::error_code& error, std::size_t size)
{
    if (error)
    {
        closeQuietly();
        return;
    }
    // Frames may span reads, and the reader keeps the partial ones, so one read can yield zero or
    // several packets.
    received.append(readBuffer, size);
    std::string text;
    for (;;)
    {
        const TcpFrameReader::Result result = received.next(text);
        if (result == TcpFrameReader::NEED_MORE)
            break;
        boost::shared_ptr<TcpPacket> packet(new TcpPacket());
        // A text the reader accepts can still fail the packet's own parse; either failure ends the
        // stream.
        if (result == TcpFrameReader::BAD_FRAME || !packet->fromString(text))
        {
            // A stream that cannot be split any more cannot be trusted further.
            closeQuietly();
            return;
        }
        deliver(packet);
    }
    // The next read is posted only after the loop, because readBuffer is reused by it.
    startRead();
}

void TcpConnection::deliver(boost::shared_ptr<TcpPacket> packet)
{
    boost::unique_lock<boost::timed_mutex> lock(*mutex, boost::defer_lock);
    // A slot stuck past LOCK_DEADLINE costs this packet instead of blocking the I/O thread
    // forever.
    if (!lock.try_lock_for(LOCK_DEADLINE))
    {
        std::cout << "\nTCP packet dropped: its observers stayed busy." << std::flush;
        return;
    }
    try
    {
        packetSignal(shared_from_this(), packet);
    }
    catch (const std::exception& error)
    {
        std::cout << "\nTCP packet handler failed: " << error.what() << std::flush;
    }
}

void TcpConnection::sendPacket(boost::shared_ptr<TcpPacket> packet)
{
    std::string text = packet->toString();
    {
        std::lock_guard<std::mutex> lock(writtenMutex);
        // Counted before posting, so a waitUntilWritten right after this call covers this packet.
        ++handedOver;
    }
    try
    {
        boost::asio::post(socket->get_executor(),
                          [self = shared_from_this(), text = std::move(text)]() mutable {
                              // Only a queue that has just become one long starts writing;
                              // otherwise onWrite continues the chain.
                              self->writeQueue.push_back(std::move(text));
                              if (self->writeQueue.size() == 1)
                                  self->writeNext();
                          });
    }
    catch (const std::exception&)
    {
        // Nothing is sent and nothing is reported, as with a closed socket.
        countWritten(1);
    }
}

void TcpConnection::writeNext()
{
    // The text stays at the queue front until onWrite, and deque push_back keeps references to
    // existing elements, so the buffer outlives the write.
    const std::string& text = writeQueue.front();
    boost::asio::async_write(*socket, boost::asio::buffer(text.data(), text.size()),
                             boost::bind(&TcpConnection::onWrite, shared_from_this(),
                                         boost::placeholders::_1));
}

void TcpConnection::onWrite(const boost::system::error_code& error)
{
    writeQueue.pop_front();
    // On error, the failed packet and all those behind it count as done; with 2 still queued after
    // the pop, 3 are added so waiters wake.
    countWritten(error ? 1 + writeQueue.size() : 1);
    if (error)
    {
        writeQueue.clear();
        closeQuietly();
        return;
    }
    if (!writeQueue.empty())
        writeNext();
}

void TcpConnection::countWritten(std::size_t count)
{
    std::lock_guard<std::mutex> lock(writtenMutex);
    written += count;
    writtenChanged.notify_all();
}

bool TcpConnection::waitUntilWritten(int milliseconds)
{
    std::unique_lock<std::mutex> lock(writtenMutex);
    // Sends after this snapshot are not waited for; with 5 handed over and 3 written, it waits for
    // written to reach 5.
    const std::uint64_t target = handedOver;
    return writtenChanged.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                   [&] { return written >= target; });
}

void TcpConnection::close(bool notify)
{
    // The exchange lets only the first caller proceed; later or concurrent closes return at once.
    if (!open.exchange(false))
        return;
    boost::system::error_code error;
    socket->shutdown(boost::asio::ip::tcp::socket::shutdown_both, error);
    // not_connected means the peer already left, and closing still goes on.
    if (error && error != boost::asio::error::not_connected)
        throw boost::system::system_error(error, "shutdown");
    socket->close(error);
    if (error)
        throw boost::system::system_error(error, "close");
    if (notify)
        closedSignal(shared_from_this());
}

void TcpConnection::closeQuietly()
{
    // weak_from_this expires once no shared owner remains, as in the destructor, where
    // shared_from_this in the closed signal would throw.
    try
    {
        // From the destructor nobody may be told: the connection is half gone.
        if (weak_from_this().expired())
            close(false);
        else
            close(true);
    }
    catch (const std::exception& error)
    {
        std::cout << "\nTCP connection closed with an error: " << error.what() << std::flush;
    }
}

void TcpConnection::connectPacketReceived(const PacketSignal::slot_type& slot)
{
    boost::unique_lock<boost::timed_mutex> lock(*mutex, boost::defer_lock);
    // If the mutex stays taken past the deadline, the slot is silently left unconnected.
    if (lock.try_lock_for(LOCK_DEADLINE))
        packetSignal.connect(slot);
}

void TcpConnection::connectClosed(const ClosedSignal::slot_type& slot)
{
    // Unlike packet slots, this connects without taking the timed mutex.
    closedSignal.connect(slot);
}

} // namespace network

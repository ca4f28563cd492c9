#pragma once

#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>

#include "engine/core/utils/PointerList.h"
#include "engine/network/network/TcpConnection.h"
#include "engine/network/network/TcpPacketObserver.h"

namespace network
{

// The TCP side of the program: one connection to the master server, an I/O
// thread of its own, and the observers every packet and the close go to, in
// the order they were added. It never reconnects.
class TcpClient
{
public:
    TcpClient();
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;
    virtual ~TcpClient();

    void addObserver(boost::shared_ptr<TcpPacketObserver> observer);
    // Throws boost::system::system_error ("resolve", "connect") or
    // std::runtime_error "Host couldn't be resolved!"; the client is then unchanged.
    void connect(const std::string& host, int port);

    boost::shared_ptr<TcpConnection> getConnection() const { return connection; }

private:
    void onPacket(boost::shared_ptr<TcpConnection> source, boost::shared_ptr<TcpPacket> packet);
    void onDisconnected(boost::shared_ptr<TcpConnection> source);
    // Stops the I/O thread and closes the connection it serves.
    void shutDown();

    boost::shared_ptr<boost::asio::io_context> ioService;
    boost::shared_ptr<boost::thread> ioThread;
    boost::shared_ptr<TcpConnection> connection;
    utils::PointerList<TcpPacketObserver> observers;
    boost::shared_ptr<boost::timed_mutex> mutex;
    // Tracked by the connection's slots, which expire with it.
    boost::shared_ptr<int> lifeToken;
};

} // namespace network

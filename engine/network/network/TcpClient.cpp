#include "engine/network/network/TcpClient.h"

#include <iostream>
#include <stdexcept>

#include <boost/asio/ip/tcp.hpp>
#include <boost/bind/bind.hpp>

#include "engine/network/network/TimedLock.h"

namespace network
{

using boost::asio::ip::tcp;

TcpClient::TcpClient() : ioService(new boost::asio::io_context()), mutex(new boost::timed_mutex())
{
}

TcpClient::~TcpClient()
{
    {
        TimedLock lock(mutex);
        if (lock.ownsLock())
            for (const auto& observer : observers)
                observer->setConnection(boost::shared_ptr<TcpConnection>());
    }
    shutDown();
}

void TcpClient::shutDown()
{
    if (connection)
    {
        try
        {
            connection->close(true);
        }
        catch (const std::exception& error)
        {
            std::cout << "\nTCP connection closed with an error: " << error.what() << std::flush;
        }
    }
    // Nothing may reach this client once it is gone: its slots only run on the
    // I/O thread or in the close above, so the thread is stopped and joined.
    if (lifeToken)
        lifeToken.reset();
    ioService->stop();
    if (!ioThread || ioThread->get_id() == boost::this_thread::get_id())
        return;
    ioThread->join();
    // The completions still queued run here, so none keeps the connection alive.
    ioService->restart();
    ioService->poll();
}

void TcpClient::addObserver(boost::shared_ptr<TcpPacketObserver> observer)
{
    TimedLock lock(mutex);
    if (!lock.ownsLock())
        return;
    observer->setConnection(connection);
    observers.add(observer);
}

void TcpClient::connect(const std::string& host, int port)
{
    if (connection)
        throw std::runtime_error("Already connected to the master server!");

    // No filter to addresses of the kinds this machine has configured: the
    // system counts no loopback address as one, so on a machine whose only
    // network is its loopback that filter finds nothing, not even for
    // "127.0.0.1". A numeric address the system takes as it stands, asking no
    // name service.
    tcp::resolver resolver(*ioService);
    boost::system::error_code error;
    const tcp::resolver::results_type endpoints =
        resolver.resolve(tcp::v4(), host, std::to_string(port), tcp::resolver::flags(), error);
    if (error)
        throw boost::system::system_error(error, "resolve");
    if (endpoints.empty())
        throw std::runtime_error("Host couldn't be resolved!");

    // The socket keeps the I/O service alive: observers may hold the
    // connection longer than this client lives.
    boost::shared_ptr<boost::asio::io_context> service = ioService;
    boost::shared_ptr<tcp::socket> socket(new tcp::socket(*ioService),
                                          [service](tcp::socket* gone) { delete gone; });
    socket->connect(endpoints.begin()->endpoint(), error);
    if (error)
        throw boost::system::system_error(error, "connect");

    connection.reset(new TcpConnection(socket));
    lifeToken.reset(new int(0));
    connection->connectPacketReceived(
        TcpConnection::PacketSignal::slot_type(&TcpClient::onPacket, this, boost::placeholders::_1,
                                               boost::placeholders::_2)
            .track(lifeToken));
    connection->connectClosed(
        TcpConnection::ClosedSignal::slot_type(&TcpClient::onDisconnected, this, boost::placeholders::_1)
            .track(lifeToken));
    {
        TimedLock lock(mutex);
        if (lock.ownsLock())
            for (const auto& observer : observers)
                observer->setConnection(connection);
    }
    connection->start();
    ioThread.reset(new boost::thread([service] { service->run(); }));
}

void TcpClient::onPacket(boost::shared_ptr<TcpConnection> /*source*/, boost::shared_ptr<TcpPacket> packet)
{
    TimedLock lock(mutex);
    if (!lock.ownsLock())
        return;
    for (const auto& observer : observers)
    {
        // One observer's failure must not keep the packet from the others.
        try
        {
            observer->onPacket(packet);
        }
        catch (const std::exception& error)
        {
            std::cout << "\nTCP packet handler failed: " << error.what() << std::flush;
        }
    }
}

void TcpClient::onDisconnected(boost::shared_ptr<TcpConnection> /*source*/)
{
    TimedLock lock(mutex);
    if (!lock.ownsLock())
        return;
    for (const auto& observer : observers)
    {
        try
        {
            observer->onDisconnected();
        }
        catch (const std::exception& error)
        {
            std::cout << "\nTCP close handler failed: " << error.what() << std::flush;
        }
    }
}

} // namespace network

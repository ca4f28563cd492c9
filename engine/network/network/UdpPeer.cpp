/*
 * Opens the game's UDP socket and runs the UDP connection on an I/O thread of its own. start binds
 * a fixed port, or one the router maps through UPnP, or any free port. It then builds the
 * connection, ties its packet signal to the Dispatch, gives the connection to every observer,
 * starts it and runs the io_context on a new thread. Dispatch holds the observer list and a timed
 * mutex. Its onPacket, addObserver, handOut and the destructor each take that lock and do nothing
 * when TimedLock does not own it. The destructor detaches the observers, removes the router
 * mapping, stops and joins the I/O thread, closes the socket and runs the completions still
 * queued.
 */
#include "engine/network/network/UdpPeer.h"

#include <iostream>
#include <stdexcept>

#include <boost/bind/bind.hpp>
#include <boost/exception/exception.hpp>

#include "engine/core/boost_wrapper/Random.h"
#include "engine/network/network/TimedLock.h"

namespace network
{

namespace
{

const char* const INITIALIZING = "\nInitializing UPnP";
const char* const NO_DEVICES = "\nUPnP initialization failed: No UPnP devices available. Try enabling UPnP in your "
                               "router options (if available).\n";
const char* const DISCOVERY_OFF = "\nUPnP discovery is off (OMBRIX_UPNP=0): the router is not asked to open a port.\n";
const char* const NO_IGD = "\nUPnP Initialization failed: No IGD available. Try enabling UPnP in your router "
                           "options (if available).\n";

} // namespace

UdpPeer::Dispatch::Dispatch() : mutex(new boost::timed_mutex())
{
}

void UdpPeer::Dispatch::onPacket(boost::shared_ptr<UdpPacket> packet)
{
    // When the lock is not owned, this packet reaches no observer at all.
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
            // The message goes to standard output and the loop goes on with the next observer.
            std::cout << "\nUDP packet handler failed: " << error.what() << std::flush;
        }
    }
}

// A null Steam backend makes start build the connection with its one-argument constructor.
UdpPeer::UdpPeer() : UdpPeer(UpnpGateway::fromEnvironment(), boost::shared_ptr<steam::SteamApi>())
{
}

// The io_context exists from construction on, so bind can create sockets on it before start runs
// the I/O thread.
UdpPeer::UdpPeer(boost::shared_ptr<UpnpGateway> gateway, boost::shared_ptr<steam::SteamApi> steamApi)
    : ioService(new boost::asio::io_context()), dispatch(new Dispatch()), gateway(gateway), steamApi(steamApi)
{
}

UdpPeer::~UdpPeer()
{
    // Observers this peer held last go after the lock is released: their own
    // ending may wait on threads of theirs.
    utils::PointerList<UdpPacketObserver> released;
    {
        // When the lock is not owned, the observers keep their connection and stay in the list.
        TimedLock lock(dispatch->mutex);
        if (lock.ownsLock())
        {
            // With a null connection, the observer's send and sendToAll do nothing from here on.
            for (const auto& observer : dispatch->observers)
                observer->setConnection(boost::shared_ptr<UdpConnection>());
            released.swap(dispatch->observers);
        }
    }
    released.clear();
    // The router's mapping of this port is deleted and its devices are released before the I/O
    // side is torn down.
    removePortMapping();
    // Nothing reaches the observers once the I/O thread is joined. The socket
    // is closed and the completions still queued run here, so that none keeps
    // the connection, and through its socket the service, alive.
    ioService->stop();
    // ioThread is null when start never ran, or when it threw before the thread was made.
    if (ioThread)
        ioThread->join();
    // A bare socket without a connection is left when start threw after openSocket but before the
    // connection existed.
    if (connection)
        connection->closeSocket();
    else if (socket)
    {
        boost::system::error_code ignored;
        socket->close(ignored);
    }
    // restart clears the stopped flag, so poll can run the handlers still queued; after the close,
    // pending socket operations finish with an error.
    ioService->restart();
    ioService->poll();
    // Both are dropped only after their pending handlers have run.
    connection.reset();
    socket.reset();
}

void UdpPeer::addObserver(boost::shared_ptr<UdpPacketObserver> observer)
{
    TimedLock lock(dispatch->mutex);
    if (!lock.ownsLock())
        return;
    // The connection, null before start, is set under the same lock handOut takes, so a concurrent
    // handOut cannot leave this observer with an older one.
    observer->setConnection(connection);
    dispatch->observers.add(observer);
}

void UdpPeer::start(int port)
{
    // Exceptions from openSocket leave the peer with no socket, connection or thread.
    socket = openSocket(port);
    // With port 0 the system picks the port; local_endpoint reports the one actually bound.
    boundPort = socket->local_endpoint().port();
    connection.reset(steamApi ? new UdpConnection(socket, steamApi) : new UdpConnection(socket));
    // boost::bind copies the dispatch shared_ptr into the slot, so the Dispatch lives as long as
    // the connection's signal holds the slot.
    connection->connectPacketReceived(boost::bind(&Dispatch::onPacket, dispatch, boost::placeholders::_1));
    // Observers get the connection before it starts and before any packet can arrive.
    handOut(connection);
    connection->start();
    // The lambda captures this shared_ptr, not this, so the thread never reads the peer's members.
    boost::shared_ptr<boost::asio::io_context> service = ioService;
    ioThread.reset(new boost::thread([service] {
        // Without the work guard, run would return as soon as no handler is queued; with it, only
        // the destructor's stop ends the thread.
        auto work = boost::asio::make_work_guard(*service);
        service->run();
    }));
}

int UdpPeer::localPort() const
{
    // Atomic, so another thread may read it while start sets it; it stays -1 until a socket is
    // bound.
    return boundPort;
}

void UdpPeer::handOut(boost::shared_ptr<UdpConnection> current)
{
    TimedLock lock(dispatch->mutex);
    if (!lock.ownsLock())
        return;
    for (const auto& observer : dispatch->observers)
        observer->setConnection(current);
}

boost::shared_ptr<UdpPeer::Socket> UdpPeer::bind(int port)
{
    // All IPv4 interfaces. The cast narrows the port, which callers keep within 0 to 65535.
    const boost::asio::ip::udp::endpoint endpoint(boost::asio::ip::udp::v4(), static_cast<unsigned short>(port));
    // The socket keeps the I/O service alive, should anything hold the
    // connection longer than this peer lives.
    boost::shared_ptr<boost::asio::io_context> service = ioService;
    return boost::shared_ptr<Socket>(new Socket(*ioService, endpoint), [service](Socket* gone) { delete gone; });
}

boost::shared_ptr<UdpPeer::Socket> UdpPeer::openSocket(int port)
{
    // Example: port 7000 tries 7000 to 7031; port 65530 tries only 65530 to 65535, as the loop
    // stops past 65535.
    if (port >= 0)
    {
        for (int offset = 0; offset < PORT_TRIES && port + offset <= 65535; ++offset)
        {
            try
            {
                return bind(port + offset);
            }
            catch (const boost::exception&)
            {
                // Taken: the next port.
            }
        }
        throw std::runtime_error("Couldn't start UDP connection!");
    }
    // A negative port stays negative when discovery or every mapping attempt fails.
    if (initUpnp())
        port = addPortMapping();
    if (port >= 0)
        return bind(port);
    // Without a mapping, the router's devices are released and the system picks a free port.
    removePortMapping();
    return bind(0);
}

bool UdpPeer::initUpnp()
{
    // Cleared first, so removePortMapping never deletes a mapping from an earlier call.
    mappedPort.clear();
    if (!gateway->isDiscoveryEnabled())
    {
        std::cout << DISCOVERY_OFF << std::flush;
        return false;
    }
    std::cout << INITIALIZING << std::flush;
    if (!gateway->discover())
    {
        std::cout << NO_DEVICES << std::flush;
        return false;
    }
    // Any verdict but VALID_CONNECTED_IGD counts as no usable gateway.
    if (gateway->findValidIgd() == UpnpGateway::VALID_CONNECTED_IGD)
        return true;
    std::cout << NO_IGD << std::flush;
    // The devices discover kept are released, since no mapping will be made on them.
    removePortMapping();
    return false;
}

int UdpPeer::addPortMapping()
{
    for (int attempt = 1; attempt <= MAPPING_ATTEMPTS; ++attempt)
    {
        // A fresh random port on each attempt, so a port the router refused is not simply asked
        // for again.
        const int port = boost_wrapper::randomInt(MAPPED_PORT_MIN, MAPPED_PORT_MAX);
        std::cout << "\nAdding UPnP port map on port " << port << ", attempt " << attempt << "/"
                  << MAPPING_ATTEMPTS << std::flush;
        // 0 means the router mapped it; any other result tries a new port, and after
        // MAPPING_ATTEMPTS failures the result is -1.
        if (gateway->addPortMapping(std::to_string(port)) == 0)
        {
            // Kept as a string, so removePortMapping deletes exactly this mapping.
            mappedPort = std::to_string(port);
            std::cout << "\nUPnP port mapping successfully added on port " << port << "\n" << std::flush;
            return port;
        }
        std::cout << "\nUPnP port mapping failed on port " << port << std::flush;
    }
    return -1;
}

void UdpPeer::removePortMapping()
{
    // Without devices nothing is deleted and mappedPort is left as it is.
    if (!gateway->holdsDevices())
        return;
    if (!mappedPort.empty())
        gateway->deletePortMapping(mappedPort);
    mappedPort.clear();
    gateway->releaseDevices();
}

} // namespace network

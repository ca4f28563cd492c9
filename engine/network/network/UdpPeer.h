#pragma once

#include <atomic>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>

#include "engine/core/steam/SteamApi.h"
#include "engine/core/utils/PointerList.h"
#include "engine/network/network/UdpConnection.h"
#include "engine/network/network/UdpPacketObserver.h"
#include "engine/network/network/UpnpGateway.h"

namespace network
{

// The UDP side of the program: opens the game's port (fixed, or mapped on the
// router through UPnP), runs the UDP connection on an I/O thread of its own and
// hands every packet it receives, plain or Steam, to each observer in the order
// they were added.
class UdpPeer
{
public:
    static constexpr int PORT_TRIES = 32;
    static constexpr int MAPPING_ATTEMPTS = 32;
    static constexpr int MAPPED_PORT_MIN = 50000;
    static constexpr int MAPPED_PORT_MAX = 60000;

    // The router the environment allows and the process's Steam service.
    UdpPeer();
    // A given router, and a Steam backend (null: the process's Steam service).
    UdpPeer(boost::shared_ptr<UpnpGateway> gateway, boost::shared_ptr<steam::SteamApi> steamApi);
    UdpPeer(const UdpPeer&) = delete;
    UdpPeer& operator=(const UdpPeer&) = delete;
    virtual ~UdpPeer();

    void addObserver(boost::shared_ptr<UdpPacketObserver> observer);
    // A port from 0 up is tried with the 31 ports above it; a negative one asks
    // the router for a mapping. Throws std::runtime_error "Couldn't start UDP
    // connection!" when no fixed port binds. Called once.
    void start(int port);

    boost::shared_ptr<UdpConnection> getConnection() const { return connection; }
    // The bound port; -1 before the start.
    int localPort() const;

private:
    typedef boost::asio::ip::udp::socket Socket;

    // The observers live apart from the peer, so that a packet still on its
    // way while the peer goes finds an empty list rather than a dead peer.
    struct Dispatch
    {
        Dispatch();
        void onPacket(boost::shared_ptr<UdpPacket> packet);

        utils::PointerList<UdpPacketObserver> observers;
        boost::shared_ptr<boost::timed_mutex> mutex;
    };

    boost::shared_ptr<Socket> openSocket(int port);
    boost::shared_ptr<Socket> bind(int port);
    bool initUpnp();
    int addPortMapping();
    void removePortMapping();
    void handOut(boost::shared_ptr<UdpConnection> current);

    boost::shared_ptr<boost::asio::io_context> ioService;
    boost::shared_ptr<boost::thread> ioThread;
    boost::shared_ptr<Socket> socket;
    boost::shared_ptr<UdpConnection> connection;
    boost::shared_ptr<Dispatch> dispatch;
    boost::shared_ptr<UpnpGateway> gateway;
    boost::shared_ptr<steam::SteamApi> steamApi;
    std::string mappedPort;
    std::atomic<int> boundPort{-1};
};

} // namespace network

#pragma once

// One copy of the game's networking as the program's entry wires it, talking to
// a master-server double on 127.0.0.1. Several copies may live in one test.

#include <chrono>
#include <cstdlib>
#include <thread>
#include <string>

#include <boost/make_shared.hpp>

#include "MasterServerDouble.h"
#include "engine/core/steam/NoSteamApi.h"
#include "engine/core/steam/SteamSystem.h"
#include "engine/network/game_network/ConnectionClient.h"
#include "engine/network/game_network/UdpPunchThroughClient.h"
#include "engine/network/network/AsioUdpAddress.h"
#include "engine/network/network/TcpClient.h"
#include "engine/network/network/UdpPeer.h"
#include "engine/network/network/UpnpGateway.h"

namespace copies
{

// Never looks for a router.
class NoGateway : public network::UpnpGateway
{
public:
    bool discover() override { return false; }
    int findValidIgd() override { return 0; }
    int addPortMapping(const std::string&) override { return -1; }
    int deletePortMapping(const std::string&) override { return -1; }
    void releaseDevices() override {}
    bool holdsDevices() const override { return false; }
};

// The local-address probe aims at the master server: point it at the double.
inline void aimAtMasterServer(int port)
{
    ::setenv("OMBRIX_MASTER_HOST", "127.0.0.1", 1);
    ::setenv("OMBRIX_MASTER_PORT", std::to_string(port).c_str(), 1);
}

inline boost::shared_ptr<network::UdpAddress> masterAddress(const master_server::MasterServerDouble& server)
{
    return boost::make_shared<network::AsioUdpAddress>("127.0.0.1", server.port());
}

struct NetworkCopy
{
    // steamApi null: no Steam user.
    explicit NetworkCopy(const master_server::MasterServerDouble& server,
                         boost::shared_ptr<steam::SteamApi> steamApi = boost::shared_ptr<steam::SteamApi>())
        : steamApi(steamApi ? steamApi : boost::make_shared<steam::NoSteamApi>()),
          steamSystem(new steam::SteamSystem(this->steamApi)),
          tcp(new network::TcpClient()),
          udp(new network::UdpPeer(boost::make_shared<NoGateway>(), this->steamApi)),
          connection(new game_network::ConnectionClient(masterAddress(server), steamSystem)),
          punch(new game_network::UdpPunchThroughClient(steamSystem))
    {
    }

    ~NetworkCopy()
    {
        // Clients first, then the transports, as the entry releases them.
        punch.reset();
        connection.reset();
        tcp.reset();
        udp.reset();
    }

    // Registers the clients, starts UDP and connects, as the entry does.
    void start(const master_server::MasterServerDouble& server, bool withPunching = true)
    {
        tcp->addObserver(connection);
        udp->addObserver(connection);
        if (withPunching)
        {
            tcp->addObserver(punch);
            udp->addObserver(punch);
        }
        udp->start(0);
        tcp->connect("127.0.0.1", server.port());
    }

    int userId() const { return tcp->getConnection() ? tcp->getConnection()->getId() : -1; }
    std::string udpAddress() const { return "127.0.0.1:" + std::to_string(udp->localPort()); }

    boost::shared_ptr<steam::SteamApi> steamApi;
    boost::shared_ptr<steam::SteamSystem> steamSystem;
    boost::shared_ptr<network::TcpClient> tcp;
    boost::shared_ptr<network::UdpPeer> udp;
    boost::shared_ptr<game_network::ConnectionClient> connection;
    boost::shared_ptr<game_network::UdpPunchThroughClient> punch;
};

// Polls until the condition holds or five seconds have passed.
template <class Condition>
bool eventually(Condition condition)
{
    for (int i = 0; i < 500 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return condition();
}

// Finds a user of the double by id; a default user when there is none.
inline master_server::MasterServerDouble::User userOf(const master_server::MasterServerDouble::State& state, int id)
{
    for (const auto& user : state.users)
        if (user.id == id)
            return user;
    return master_server::MasterServerDouble::User();
}

} // namespace copies

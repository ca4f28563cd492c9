#pragma once

// A game client without sockets: packets are made here and handed to it as
// the transport would, and a recording observer shows what it delivers.

#include <map>
#include <set>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "engine/network/network/AsioUdpAddress.h"
#include "engine/network/network/AsioUdpPacket.h"
#include "engine/network/network/TcpPacket.h"
#include "game/protocol/HostInfo.h"
#include "game/protocol/JoinInfo.h"
#include "game/protocol/PlayerId.h"
#include "game/session/NetworkObserver.h"
#include "game/session/TolvekClient.h"
#include "harness/FakeSessionFacts.h"

namespace session_harness
{

inline boost::shared_ptr<network::UdpAddress> address(int port)
{
    return boost::make_shared<network::AsioUdpAddress>("127.0.0.1", port);
}

template <class T>
boost::shared_ptr<network::UdpPacket> udp(boost::shared_ptr<T> record, boost::shared_ptr<network::UdpAddress> from)
{
    auto packet =
        boost::make_shared<network::AsioUdpPacket>(boost::static_pointer_cast<network::AsioUdpAddress>(from));
    packet->build(record);
    return packet;
}

template <class T>
boost::shared_ptr<network::TcpPacket> tcp(boost::shared_ptr<T> record)
{
    auto packet = boost::make_shared<network::TcpPacket>();
    packet->build(record);
    return packet;
}

// Facts that say yes to whatever a test sets up: a stage loaded once with
// eight spawn points, three stages of which "Old Asylum" is the first, the
// item table, rows named "Player<id>", voice chat on and every monster kind
// allowed; bodies share the objects' table, and the survivors alive and the
// monster stand at the origin.
struct FakeFacts : harness::FakeSessionFacts
{
    FakeFacts()
    {
        stage = true;
        loads = 1;
        bodiesAmongObjects = true;
        spawnPoints = 8;
        stageIds = {{"Old Asylum", 0}};
        stages = 3;
        itemTable = true;
        rowNamePrefix = "Player";
        inPlayAtOrigin = true;
        voice = 1;
        everyMonsterAllowed = true;
    }
};

// Remembers what reached it, as "master <label>" and "peer <label> from <id>".
class Recorder : public tolvek_network::NetworkObserver
{
public:
    explicit Recorder(bool sessionOnly = false, std::vector<std::string>* shared = nullptr)
        : NetworkObserver(sessionOnly), lines(shared ? shared : &own)
    {
    }
    void onMasterPacket(boost::shared_ptr<network::TcpPacket> packet) override
    {
        lines->push_back(prefix() + "master " + std::to_string(packet->label()));
        masterPackets.push_back(packet);
    }
    void onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender& sender) override
    {
        lines->push_back(prefix() + "peer " + std::to_string(packet->label()) + " from " +
                         (sender.fromHost ? std::string("host") : std::to_string(sender.playerId)));
    }
    std::string prefix() const { return name.empty() ? std::string() : name + ": "; }

    std::string name;
    std::vector<std::string> own;
    std::vector<std::string>* lines;
    std::vector<boost::shared_ptr<network::TcpPacket>> masterPackets;
};

// The host of a session with the players given, each admitted from its own port.
inline void host(tolvek_network::TolvekClient& client, const std::map<int, int>& portsByPlayer)
{
    client.onMasterPacket(tcp(boost::make_shared<tolvek_network::HostInfo>()));
    int user = 100;
    for (const auto& entry : portsByPlayer)
    {
        client.onPunchThroughSucceeded(++user, address(entry.second));
        client.onPeerPacket(udp(boost::make_shared<tolvek_network::PlayerId>(entry.first), address(entry.second)));
    }
}

// A client that joined as that player and reached its host at that port.
inline void join(tolvek_network::TolvekClient& client, int playerId, int hostPort)
{
    const int hostUser = 7;
    client.onMasterPacket(tcp(boost::make_shared<tolvek_network::JoinInfo>(playerId, hostUser, -1)));
    client.onPunchThroughSucceeded(hostUser, address(hostPort));
}

} // namespace session_harness

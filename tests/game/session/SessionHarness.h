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
#include "game/session/NetworkObserver.h"
#include "game/session/SessionFacts.h"
#include "game/session/TolvekClient.h"
#include "game/protocol/HostInfo.h"
#include "game/protocol/JoinInfo.h"
#include "game/protocol/PlayerId.h"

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

// Facts that say yes to whatever a test sets up.
class FakeFacts : public tolvek_network::SessionFacts
{
public:
    bool stageLoaded() const override { return stage; }
    int stageLoadCount() const override { return loads; }
    bool entityMask(int id, int& mask) const override
    {
        auto found = masks.find(id);
        if (found == masks.end())
            return false;
        mask = found->second;
        return true;
    }
    bool entityPosition(int id, algebra::Vector3d& position) const override
    {
        if (!masks.count(id))
            return false;
        auto placed = positions.find(id);
        position = placed == positions.end() ? algebra::Vector3d() : placed->second;
        return true;
    }
    // Bodies share the objects' table here.
    bool bodyMask(int id, int& mask) const override { return entityMask(id, mask); }
    bool bodyPosition(int id, algebra::Vector3d& position) const override { return entityPosition(id, position); }
    int entityCount() const override { return static_cast<int>(masks.size()); }
    int spawnPointCount() const override { return spawnPoints; }
    bool isScareTrap(int id) const override { return traps.count(id) != 0; }
    int stageId(const std::string& name) const override { return name == "Old Asylum" ? 0 : -1; }
    int stageCount() const override { return 3; }
    bool isItem(int id) const override { return id >= 1 && id <= 183 && id != 20; }
    std::string rowName(int playerId) const override { return "Player" + std::to_string(playerId); }
    int rowCharacter(int playerId) const override
    {
        auto found = rows.find(playerId);
        return found == rows.end() ? -1 : found->second;
    }
    int monsterPlayerIndex() const override { return monsterPlayer; }
    bool inGame() const override { return game; }
    bool survivorAlive(int type) const override { return alive.count(type) != 0; }
    int monsterKind() const override { return monster; }
    int monsterControllerKind() const override { return monsterController; }
    float monsterEnergy() const override { return energy; }
    bool characterPosition(int type, algebra::Vector3d& position) const override
    {
        if (!alive.count(type) && type != monster)
            return false;
        position = algebra::Vector3d();
        return true;
    }
    int voiceChatMode() const override { return voice; }
    bool monsterAllowed(int) const override { return true; }

    bool stage = true;
    int loads = 1;
    std::map<int, int> masks;
    std::map<int, algebra::Vector3d> positions; // the origin unless given
    std::set<int> traps;
    int spawnPoints = 8;
    std::map<int, int> rows;
    int monsterPlayer = -1;
    bool game = false;
    std::set<int> alive;
    int monster = -1;
    int monsterController = -1;
    float energy = 0;
    int voice = 1;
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

#pragma once

#include <boost/shared_ptr.hpp>

namespace tolvek_network
{
class TolvekClient;
}

namespace tolvek
{

class BerserkerMonsterTeleport;

// What the teleports ask of the game client: whether this copy decides, and
// the two sends. Tests put a recorder in its place.
class TeleportNetwork
{
public:
    virtual ~TeleportNetwork() = default;
    virtual bool isHost() const = 0;
    // Reliably, to every player.
    virtual void sendTeleport(boost::shared_ptr<BerserkerMonsterTeleport> message) = 0;
    // Reliably, to the host.
    virtual void requestTeleport() = 0;
};

class ClientTeleportNetwork : public TeleportNetwork
{
public:
    explicit ClientTeleportNetwork(boost::shared_ptr<tolvek_network::TolvekClient> client);

    bool isHost() const override;
    void sendTeleport(boost::shared_ptr<BerserkerMonsterTeleport> message) override;
    void requestTeleport() override;

private:
    boost::shared_ptr<tolvek_network::TolvekClient> client;
};

} // namespace tolvek

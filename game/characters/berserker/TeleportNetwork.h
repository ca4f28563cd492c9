#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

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

// Without the client (at shutdown) this copy decides nothing and sends nothing.
class ClientTeleportNetwork : public TeleportNetwork
{
public:
    explicit ClientTeleportNetwork(boost::shared_ptr<tolvek_network::TolvekClient> client);

    bool isHost() const override;
    void sendTeleport(boost::shared_ptr<BerserkerMonsterTeleport> message) override;
    void requestTeleport() override;

private:
    // The client holds the teleports as its observer.
    boost::weak_ptr<tolvek_network::TolvekClient> client;
};

} // namespace tolvek

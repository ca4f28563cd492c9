#pragma once

#include <boost/shared_ptr.hpp>

namespace tolvek_network
{
class TolvekClient;
}

namespace tolvek
{

class CharactersGameState;
class DestroyedObjectsGameState;
class HumanInfo;
class MonsterActionRequest;
class ObjectsGameState;
class PlayerJoinedGame;

// What the game state and its replication need of the session: who this copy
// is and the sends of their messages. The game client does it in play.
class GameStateOutbox
{
public:
    virtual ~GameStateOutbox() = default;
    virtual bool isHost() const = 0;
    virtual int localPlayerId() const = 0;
    virtual void sendToHost(boost::shared_ptr<HumanInfo> info) = 0;
    virtual void sendToHost(boost::shared_ptr<MonsterActionRequest> request) = 0;
    virtual void sendToHost(boost::shared_ptr<PlayerJoinedGame> joined) = 0;
    virtual void sendToAll(boost::shared_ptr<CharactersGameState> state) = 0;
    virtual void sendToAll(boost::shared_ptr<ObjectsGameState> state) = 0;
    virtual void sendToAll(boost::shared_ptr<DestroyedObjectsGameState> state) = 0;
};

// Continuous state goes unreliably; the late joiner's word and the destroyed
// objects reliably.
boost::shared_ptr<GameStateOutbox> makeClientOutbox(boost::shared_ptr<tolvek_network::TolvekClient> client);

} // namespace tolvek

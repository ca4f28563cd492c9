/*
 * Turns a session client into the GameStateOutbox the game state uses: every query and send is
 * forwarded unchanged to the client, and the adapter's only addition is the trailing flag on each
 * send, which is true solely for the PlayerJoinedGame and DestroyedObjectsGameState messages.
 */
#include "game/match/GameStateOutbox.h"

#include <boost/make_shared.hpp>

#include "game/protocol/CharactersGameState.h"
#include "game/protocol/DestroyedObjectsGameState.h"
#include "game/protocol/HumanInfo.h"
#include "game/protocol/MonsterActionRequest.h"
#include "game/protocol/ObjectsGameState.h"
#include "game/protocol/PlayerJoinedGame.h"
#include "game/session/TolvekClient.h"

namespace tolvek
{

namespace
{

class ClientOutbox : public GameStateOutbox
{
public:
    // Holds a shared reference, so the client stays alive as long as this outbox does; it must not
    // be null, since every member dereferences it.
    explicit ClientOutbox(boost::shared_ptr<tolvek_network::TolvekClient> client) : client(client) {}

    bool isHost() const override { return client->isHost(); }
    int localPlayerId() const override { return client->localPlayerId(); }
    void sendToHost(boost::shared_ptr<HumanInfo> info) override { client->sendToHost(info, false); }
    void sendToHost(boost::shared_ptr<MonsterActionRequest> request) override { client->sendToHost(request, false); }
    void sendToHost(boost::shared_ptr<PlayerJoinedGame> joined) override { client->sendToHost(joined, true); }
    void sendToAll(boost::shared_ptr<CharactersGameState> state) override { client->sendToAll(state, false); }
    void sendToAll(boost::shared_ptr<ObjectsGameState> state) override { client->sendToAll(state, false); }
    void sendToAll(boost::shared_ptr<DestroyedObjectsGameState> state) override { client->sendToAll(state, true); }

private:
    boost::shared_ptr<tolvek_network::TolvekClient> client;
};

} // namespace

// Callers get only the interface, so they cannot reach the client through it.
boost::shared_ptr<GameStateOutbox> makeClientOutbox(boost::shared_ptr<tolvek_network::TolvekClient> client)
{
    return boost::make_shared<ClientOutbox>(client);
}

} // namespace tolvek

#pragma once

#include "game/characters/monsters/MonsterLink.h"

namespace tolvek_network
{
class TolvekClient;
}

namespace tolvek
{

class PlayersState;

// The monster link over the game client and the players' list.
class ClientMonsterLink : public MonsterLink
{
public:
    ClientMonsterLink(boost::shared_ptr<tolvek_network::TolvekClient> client, boost::shared_ptr<PlayersState> players);

    bool isHost() const override;
    int localPlayerId() const override;
    int localCharacterType() const override;
    // Sends the Statue's and the Blind's messages; any other record is refused
    // with std::invalid_argument.
    void send(boost::shared_ptr<network::Sendable> message, Route route, bool reliable,
              const tolvek_network::Sender& replyTo) override;

private:
    template <class T>
    void sendAs(boost::shared_ptr<T> message, Route route, bool reliable, const tolvek_network::Sender& replyTo);

    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<PlayersState> players;
};

} // namespace tolvek

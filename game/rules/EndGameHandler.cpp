/*
 * Ends a stage at most once per call path on each copy. On the host, endGame reports to the master
 * over TCP, sends EndGame to every peer and then ends locally; on a client it only ends locally.
 * Peers reach onGameEnded through an EndGame packet. onGameEnded sets the flag, clears the stage
 * info, switches to the Posgame state and fires gameEnded. Loading a stage clears the flag.
 */
#include "game/rules/EndGameHandler.h"

#include <boost/make_shared.hpp>

#include "engine/world/core/Core.h"
#include "game/characters/CharacterNames.h"
#include "game/protocol/CharacterType.h"
#include "game/protocol/GameEnded.h"
#include "game/rules/StageHandler.h"
#include "game/session/TolvekClient.h"

namespace tolvek
{

// Out-of-class definition of the constexpr array, which is required before C++17 whenever the
// array is odr-used.
constexpr const char EndGameHandler::POSGAME_STATE[];

EndGameHandler::EndGameHandler(boost::shared_ptr<StageHandler> stageHandler,
                               boost::shared_ptr<tolvek_network::TolvekClient> client)
    : NetworkObserver(false),
      stageHandler(stageHandler),
      client(client)
{
}

void EndGameHandler::endGame(int result)
{
    // A second endGame call within the same stage does nothing.
    if (ended)
        return;
    const auto message = boost::make_shared<EndGame>(static_cast<GameResult>(result));
    if (client->isHost())
    {
        // Only MONSTER_WON is reported to the master as the monster killing everyone; every other
        // result is reported as OTHER_END.
        const auto kind = result == MONSTER_WON ? tolvek_network::MONSTER_KILLED_EVERYONE
                                                : tolvek_network::OTHER_END;
        client->network::TcpPacketObserver::send(boost::make_shared<tolvek_network::GameEnded>(kind));
        client->sendToAll(message, true);
    }
    // The host runs the same local end that the peers run on receiving its message.
    onGameEnded(*message);
}

void EndGameHandler::onGameEnded(const EndGame& message)
{
    ended = true;
    stageHandler->clearInfo();
    core::Core::getInstance()->setCurrentState(POSGAME_STATE);
    gameEnded(message);
}

boost::signals2::connection EndGameHandler::connectGameEnded(const GameEndedSignal::slot_type& slot)
{
    return gameEnded.connect(slot);
}

void EndGameHandler::onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender&)
{
    if (packet->label() != EndGame::LABEL)
        return;
    const auto message = boost::make_shared<EndGame>();
    if (packet->buildInto(message))
        onGameEnded(*message);
}

void EndGameHandler::onStageLoaded(boost::shared_ptr<Stage> loaded)
{
    stage = loaded;
    // A newly loaded stage can end again.
    ended = false;
}

void EndGameHandler::onStageUnloaded()
{
    stage.reset();
}

std::string getMonsterName(int characterType)
{
    return isMonster(static_cast<CharacterType>(characterType)) ? getCharacterName(characterType) : std::string();
}

} // namespace tolvek

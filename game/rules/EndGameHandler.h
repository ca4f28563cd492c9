#pragma once

#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include "game/protocol/EndGame.h"
#include "game/session/NetworkObserver.h"

namespace tolvek_network
{
class TolvekClient;
}

namespace tolvek
{

class Stage;
class StageHandler;

// Ends a game: the host tells the master and every player, and each copy
// forgets the stage to announce and goes to "Posgame". A stage ends at most
// once, so a late death after an escape cannot turn it into a monster win.
class EndGameHandler : public tolvek_network::NetworkObserver
{
public:
    static constexpr const char POSGAME_STATE[] = "Posgame";
    typedef boost::signals2::signal<void(const EndGame&)> GameEndedSignal;

    EndGameHandler(boost::shared_ptr<StageHandler> stageHandler,
                   boost::shared_ptr<tolvek_network::TolvekClient> client);

    // result: a GameResult. On the host, for everybody.
    void endGame(int result);
    // The local end of the game, on every copy.
    void onGameEnded(const EndGame& message);
    // The end-game screen takes over from "Posgame" on, at every end received.
    boost::signals2::connection connectGameEnded(const GameEndedSignal::slot_type& slot);
    // Already ended since the stage loaded.
    bool hasEnded() const { return ended; }

    void onPeerPacket(boost::shared_ptr<network::UdpPacket> packet,
                      const tolvek_network::Sender& sender) override;

    void onStageLoaded(boost::shared_ptr<Stage> stage);
    void onStageUnloaded();
    // The loaded stage, empty between stages.
    boost::shared_ptr<Stage> getStage() const { return stage; }

private:
    boost::shared_ptr<StageHandler> stageHandler;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<Stage> stage;
    bool ended = false;
    GameEndedSignal gameEnded;
};

// The display name of a monster kind (4-7) for the end-of-game statistics;
// empty for any other character.
std::string getMonsterName(int characterType);

} // namespace tolvek

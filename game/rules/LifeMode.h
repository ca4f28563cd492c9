#pragma once

#include <boost/signals2/signal.hpp>

#include "engine/core/events/EventHandler.h"
#include "game/rules/GameMode.h"

namespace tolvek_network
{
class TolvekClient;
}

namespace tolvek
{

class CharacterHandler;
class Stage;

// The survivors share a pool of lives; a dead player's survivor comes back
// after a countdown on that player's own copy, and the host ends the game
// when the pool runs out. The pool is mirrored into the players' list.
class LifeMode : public GameMode, public events::EventHandler
{
public:
    typedef boost::signals2::signal<void(boost::shared_ptr<Human>)> RespawnSignal;

    static constexpr float FREQUENCY = 60;
    static constexpr float RESPAWN_DELAY = 5.0f;
    static constexpr float NO_COUNTDOWN = -1.0f;

    LifeMode(boost::shared_ptr<EndGameHandler> endGameHandler, boost::shared_ptr<CharacterHandler> characterHandler,
             boost::shared_ptr<tolvek_network::TolvekClient> client, int lives);

    // A leaver's death costs no life, but ends a game nobody can play on in.
    void onHumanDeath(boost::shared_ptr<Human> human, bool silent) override;
    void onHostTaken() override;
    // Throws std::runtime_error for a negative number and keeps the pool.
    void setLives(int n);
    int getLives() const { return lives; }
    float getRespawnCountdown() const { return respawnCountdown; }
    boost::signals2::connection connectRespawn(const RespawnSignal::slot_type& slot);

    void onStageLoaded(boost::shared_ptr<Stage> stage);
    // A countdown running into the unload never fires.
    void onStageUnloaded();
    bool handle(float seconds) override;

private:
    void announceLifeLost(boost::shared_ptr<Human> human);
    void endWithoutSurvivorPlayers(int leaving);
    bool isLocalHuman(const Human& human) const;
    void mirrorLives() const;

    boost::shared_ptr<CharacterHandler> characterHandler;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    RespawnSignal respawn;
    boost::shared_ptr<Human> pendingHuman;
    int lives;
    float respawnCountdown = NO_COUNTDOWN;
    bool inStage = false;
};

} // namespace tolvek

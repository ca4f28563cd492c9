#pragma once

#include <boost/shared_ptr.hpp>

#include "game/characters/RuleServices.h"
#include "game/session/NetworkObserver.h"

namespace tolvek_network
{
class TolvekClient;
}

namespace tolvek
{

class CharacterHandler;
class DeadCharacters;
class GameModeSystem;
class KillStatistics;
class Stage;

// Every death happens on the host's word and alike on every copy: the host
// sends the kill with its lives, each copy kills the survivor, says so, tells
// the other systems and lets the game mode count it. A player who joins a
// running stage gets the bodies and the lives from the host.
class DeathSystem : public DeathService, public tolvek_network::NetworkObserver
{
public:
    DeathSystem(boost::shared_ptr<CharacterHandler> characterHandler,
                boost::shared_ptr<tolvek_network::TolvekClient> client,
                boost::shared_ptr<GameModeSystem> gameModes);

    // The monster player's copy counts its kills here; nothing is counted without one.
    void setKillStatistics(boost::shared_ptr<KillStatistics> statistics);

    void requestKill(CharacterType type) override;
    void kill(CharacterType type, bool silent) override;
    boost::signals2::connection connectDied(const DiedSignal::slot_type& slot) override;
    // True while the died signal tells of a leaver's death.
    bool isSilentDeath() const { return silentDeath; }

    void onPeerPacket(boost::shared_ptr<network::UdpPacket> packet,
                      const tolvek_network::Sender& sender) override;
    // A copy that comes to host a running game decides what the deaths
    // before left open (the leaving host's survivor died before this).
    void onMasterPacket(boost::shared_ptr<network::TcpPacket> packet) override;

    void onStageLoaded(boost::shared_ptr<Stage> loaded);
    void onStageUnloaded();

    void showDeathMessage(CharacterType type) const;
    // The bodies on this copy in the order they fell, with what they carry.
    boost::shared_ptr<DeadCharacters> makeDeadCharacters() const;

private:
    // On the host: tells everybody, then kills here. Nothing once the game has ended.
    void broadcastKill(CharacterType type);
    void playMonsterAttack() const;
    int currentLives() const;
    // The host's count; an exhausted pool arrives as -1 and counts as none.
    void takeLives(int lives);

    boost::shared_ptr<CharacterHandler> characterHandler;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<Stage> stage;
    DiedSignal died;
    boost::shared_ptr<GameModeSystem> gameModes;
    boost::shared_ptr<KillStatistics> statistics;
    bool silentDeath = false;
};

} // namespace tolvek

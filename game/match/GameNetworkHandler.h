#pragma once

#include <map>
#include <string>

#include <boost/shared_ptr.hpp>

#include "engine/core/events/EventHandler.h"
#include "game/protocol/CharacterType.h"
#include "game/session/NetworkObserver.h"

namespace audio
{
class Sound;
}

namespace scenes
{
class SpawnPoint;
}

namespace tolvek
{

class CharacterLoader;
class GameStateHandler;
class GameStateOutbox;
class GrabConstraints;
class Human;
class MonsterController;
class PlayerInfo;
class Stage;

// Keeps the characters and the moving objects of the running stage alike on
// every copy. Each copy sends its own player's character to the host; the host
// applies them and broadcasts snapshots of all characters and of the objects
// that moved; clients apply those, create the other players' survivors as
// they appear and announce themselves once when they joined late. It also
// creates this player's character at stage load, removes every character at
// unload and takes care of a player who leaves.
class GameNetworkHandler : public tolvek_network::NetworkObserver, public events::EventHandler
{
public:
    static constexpr float FREQUENCY = 30;
    static constexpr int HOST_FREQUENCY = 20;
    static constexpr int CLIENT_FREQUENCY = 30;
    // How long a copy ignores the records of a survivor that just died.
    static constexpr float HOLD_SECONDS = 5.0f;
    static constexpr int MONSTER_SPAWN_POINT = 4;
    static constexpr const char DISCONNECT_SOUND[] = "player_disconnect.ogg";
    static constexpr const char FACTORY[] = "Factory";
    // After a Berserker's teleport, received monster states are not applied
    // for this long: one sent before the jump would pull it back.
    static constexpr float POST_TELEPORT_SECONDS = 0.1f;
    static constexpr float IDLE_TIMER = -1.0f;

    // Without a sound, the disconnect sound is looked up in the "Default" sound system.
    GameNetworkHandler(boost::shared_ptr<GameStateOutbox> outbox, boost::shared_ptr<GameStateHandler> stateHandler,
                       boost::shared_ptr<CharacterLoader> loader, boost::shared_ptr<GrabConstraints> grabs,
                       boost::shared_ptr<audio::Sound> disconnectSound = boost::shared_ptr<audio::Sound>());

    bool handle(float elapsed) override;
    void onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender& sender) override;
    void onMasterPacket(boost::shared_ptr<network::TcpPacket> packet) override;
    void onStageLoaded(boost::shared_ptr<Stage> stage);
    void onStageUnloaded();
    void onHumanDied(boost::shared_ptr<Human> human);
    void onBerserkerTeleported();

    bool isLateJoin() const { return lateJoin; }
    const std::map<int, float>& getHoldTimers() const { return holdTimers; }
    float getPostTeleportTimer() const { return postTeleportTimer; }

private:
    void sendOwnCharacter(bool host);
    void runHoldTimers(float elapsed);
    void runPostTeleportTimer(float elapsed);
    bool monsterStatesHeld() const { return postTeleportTimer > 0; }
    void broadcast();
    void onCharactersGameState(network::UdpPacket& packet);
    void onObjectsGameState(network::UdpPacket& packet);
    void onDestroyedObjects(network::UdpPacket& packet);
    void onHumanInfo(network::UdpPacket& packet);
    // A survivor that just died on this copy: its records are ignored.
    bool isHeld(int type) const;
    void onMonsterActionRequest(network::UdpPacket& packet);
    void onRemovePlayer(network::TcpPacket& packet);
    void onHostInfo();
    void createMonster(CharacterType type, const scenes::SpawnPoint& spawnPoint, bool ownMonster);
    // The scene's spawn point, or empty after a named error in the log.
    boost::shared_ptr<scenes::SpawnPoint> spawnPoint(int slot) const;
    void switchMonsterToComputer();

    boost::shared_ptr<GameStateOutbox> outbox;
    boost::shared_ptr<GameStateHandler> stateHandler;
    boost::shared_ptr<CharacterLoader> loader;
    boost::shared_ptr<GrabConstraints> grabs;
    bool lateJoin = false;
    // By survivor type: seconds left.
    std::map<int, float> holdTimers;
    float postTeleportTimer = IDLE_TIMER;
    boost::shared_ptr<audio::Sound> disconnectSound;
};

} // namespace tolvek

#pragma once

#include <map>
#include <string>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include "engine/core/events/EventHandler.h"
#include "game/session/NetworkObserver.h"

namespace Ogre
{
class Camera;
}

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

class Berserker;
class BerserkerSight;
class CharacterHandler;
class TeleportNetwork;

// The Berserker's jumps to the stage's teleport points (spawn points 5 and
// up): the player's, which cost energy, and the host's free ones at random
// intervals, held back during a frenzy and owed at its end. The host decides
// every jump and tells all copies with message 42; a client's player asks
// with 43.
class BerserkerTeleportSystem : public events::EventHandler, public tolvek_network::NetworkObserver
{
public:
    typedef boost::signals2::signal<void()> TeleportedSignal;
    typedef std::map<int, boost::shared_ptr<scenes::SpawnPoint>> SpawnPoints;
    typedef boost::function<float(float, float)> RandomFloat;
    typedef boost::function<int(int, int)> RandomInt;
    static constexpr float FREQUENCY = 20;
    static constexpr int FIRST_DESTINATION = 5;
    static constexpr int NO_DESTINATION = -1;
    static constexpr float DELAY_MIN = 40.0f;
    static constexpr float DELAY_MAX = 100.0f;
    static constexpr float FOREST_DELAY_MIN = 25.0f;
    static constexpr float FOREST_DELAY_MAX = 45.0f;
    static constexpr const char NO_STAGE[] = "Stage not initialized in BerserlerTeleportSystem";
    static constexpr const char NOT_ENOUGH_ENERGY[] = "Not enough energy to teleport";

    // The camera and the sound may be empty where nothing is drawn or heard.
    BerserkerTeleportSystem(boost::shared_ptr<CharacterHandler> characters, boost::shared_ptr<TeleportNetwork> network,
                            boost::shared_ptr<BerserkerSight> sight, Ogre::Camera* camera,
                            boost::shared_ptr<audio::Sound> teleportSound);
    ~BerserkerTeleportSystem() override;

    // Tests draw from seeded sources; the game from the system's own.
    void setRandom(RandomFloat randomFloat, RandomInt randomInt);
    // Whether this copy's player plays the monster (the camera follows it then).
    void setLocalMonster(boost::function<bool()> isLocalMonster);

    // The host's automatic timer.
    bool handle(float dt) override;
    void onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender& sender) override;

    // Binds the monster when it is a Berserker, then the stage.
    void onStageLoaded(bool blackLakeWoods, const SpawnPoints& spawnPoints);
    void onStageUnloaded();
    // Every frenzy ends with a free jump and a fresh timer.
    void onFrenzyEnded();

    // Throws NO_STAGE without a stage; NO_DESTINATION for a stage without teleport points.
    int chooseDestination();
    float nextAutomaticDelay();
    // The player's jump; false without a Berserker, a stage, or energy above the cost.
    bool requestTeleport();
    void teleportAtRandom();
    // Nothing for an index below 5, a missing point, or nothing bound.
    void teleportTo(int index, bool consume);
    bool turnTowardSurvivor();

    boost::signals2::connection connectTeleported(const TeleportedSignal::slot_type& slot);

    boost::shared_ptr<Berserker> getBerserker() const { return berserker; }
    bool hasStage() const { return stageBound; }
    float getTimeToAutomaticTeleport() const { return timeToAutomaticTeleport; }
    bool isInFrenzy() const { return inFrenzy; }
    int getLastDestination() const { return lastDestination; }

private:
    void onTeleport(boost::shared_ptr<network::UdpPacket> packet);
    void onTeleportRequest();
    // The host's answer to its player's or a client's request.
    void grantTeleport();
    void faceAfterTeleport(const scenes::SpawnPoint& spawnPoint);

    boost::shared_ptr<CharacterHandler> characters;
    boost::shared_ptr<TeleportNetwork> network;
    boost::shared_ptr<BerserkerSight> sight;
    Ogre::Camera* camera;
    boost::shared_ptr<audio::Sound> teleportSound;
    boost::shared_ptr<Berserker> berserker;
    bool blackLakeWoods = false;
    SpawnPoints spawnPoints;
    bool stageBound = false;
    TeleportedSignal teleported;
    float timeToAutomaticTeleport = -1.0f;
    float cost = 0;
    int lastDestination = NO_DESTINATION;
    bool inFrenzy = false;
    RandomFloat randomFloat;
    RandomInt randomInt;
    boost::function<bool()> isLocalMonster;
    boost::signals2::scoped_connection frenzyStartedConnection;
    boost::signals2::scoped_connection frenzyEndedConnection;
};

} // namespace tolvek

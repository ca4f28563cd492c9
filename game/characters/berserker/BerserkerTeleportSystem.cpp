/*
 * Moves the Berserker between the stage's teleport points, with the host deciding every jump.
 * onStageLoaded binds the Berserker, its teleport cost, the points and the forest flag, and handle
 * counts the host's automatic timer down outside a frenzy. requestTeleport grants the jump at once
 * on the host, or asks the host over the network on a client. The host picks a point with
 * chooseDestination, moves its own copy with teleportTo, and sends the point and its energy to the
 * clients, which set their meter from the message and make the same move. teleportTo resets the
 * timer, moves the actor, pays the cost when asked, turns the local player's camera and fires the
 * teleported signal.
 */
#include "game/characters/berserker/BerserkerTeleportSystem.h"

#include <cmath>
#include <stdexcept>

#include <boost/make_shared.hpp>
#include <OgreCamera.h>

#include "engine/core/boost_wrapper/Random.h"
#include "engine/media/audio/Sound.h"
#include "engine/world/generic_game/Conversions.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/scenes/SpawnPoint.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/Energy.h"
#include "game/characters/berserker/Berserker.h"
#include "game/characters/berserker/BerserkerSight.h"
#include "game/characters/berserker/TeleportNetwork.h"
#include "game/characters/survivors/Human.h"
#include "game/protocol/BerserkerMonsterTeleport.h"
#include "game/protocol/BerserkerMonsterTeleportRequest.h"

namespace tolvek
{

namespace
{

// The camera looks along its negative z axis.
void look(Ogre::Camera& camera, algebra::Vector3d direction)
{
    // Flattening to the ground plane makes the turn a pure yaw; a target straight above or below
    // leaves the camera as it was.
    direction.setY(0);
    if (direction.length() <= 0)
        return;
    direction.normalise();
    camera.setOrientation(Ogre::Vector3::NEGATIVE_UNIT_Z.getRotationTo(generic_game::toOgreVector3(direction)));
}
} // namespace

// Until setLocalMonster is called, isLocalMonster answers false, so no teleport turns a camera or
// plays the sound.
BerserkerTeleportSystem::BerserkerTeleportSystem(boost::shared_ptr<CharacterHandler> characters,
                                                 boost::shared_ptr<TeleportNetwork> network,
                                                 boost::shared_ptr<BerserkerSight> sight, Ogre::Camera* camera,
                                                 boost::shared_ptr<audio::Sound> teleportSound)
    : events::EventHandler(FREQUENCY),
      tolvek_network::NetworkObserver(false),
      characters(characters),
      network(network),
      sight(sight),
      camera(camera),
      teleportSound(teleportSound),
      randomFloat(boost_wrapper::randomFloat),
      randomInt(boost_wrapper::randomInt),
      isLocalMonster([] { return false; })
{
}

BerserkerTeleportSystem::~BerserkerTeleportSystem() = default;

void BerserkerTeleportSystem::setRandom(RandomFloat newRandomFloat, RandomInt newRandomInt)
{
    randomFloat = newRandomFloat;
    randomInt = newRandomInt;
}

void BerserkerTeleportSystem::setLocalMonster(boost::function<bool()> value)
{
    isLocalMonster = value;
}

bool BerserkerTeleportSystem::handle(float dt)
{
    // Clients never count down. During a frenzy the timer stands still, and onFrenzyEnded replaces
    // it afterwards.
    if (!berserker || inFrenzy || !network->isHost())
        return true;
    timeToAutomaticTeleport -= dt;
    // teleportAtRandom resets the timer through teleportTo. When there is nowhere to go the timer
    // stays negative, and a new try is made on every tick.
    if (timeToAutomaticTeleport < 0)
        teleportAtRandom();
    return true;
}

void BerserkerTeleportSystem::onStageLoaded(bool forest, const SpawnPoints& points)
{
    if (const boost::shared_ptr<Berserker> monster = boost::dynamic_pointer_cast<Berserker>(characters->getMonster()))
    {
        berserker = monster;
        frenzyStartedConnection = monster->connectFrenzyStarted([this] { inFrenzy = true; });
        // Runs at once, before the stage is bound: the first delay is the plain one.
        frenzyEndedConnection = monster->connectFrenzyEnded([this] { onFrenzyEnded(); });
        // The cost is read once per stage load.
        cost = monster->getTeleportCost();
    }
    blackLakeWoods = forest;
    spawnPoints = points;
    stageBound = true;
}

void BerserkerTeleportSystem::onStageUnloaded()
{
    lastDestination = NO_DESTINATION;
    inFrenzy = false;
    // The delay is drawn while the stage flags still hold, so leaving the forest stage draws a
    // forest delay of 25 to 45 seconds.
    timeToAutomaticTeleport = nextAutomaticDelay();
    frenzyStartedConnection.disconnect();
    frenzyEndedConnection.disconnect();
    // The connections are cut before the Berserker is released, so its frenzy signals no longer
    // call into this system.
    berserker.reset();
    blackLakeWoods = false;
    spawnPoints.clear();
    stageBound = false;
}

void BerserkerTeleportSystem::onFrenzyEnded()
{
    // The owed jump happens only if a frenzy start was seen. The immediate call at connection time
    // finds inFrenzy false and only sets the timer.
    if (inFrenzy)
        teleportAtRandom();
    inFrenzy = false;
    timeToAutomaticTeleport = nextAutomaticDelay();
}

int BerserkerTeleportSystem::chooseDestination()
{
    if (!stageBound)
        throw std::runtime_error(NO_STAGE);
    const int count = static_cast<int>(spawnPoints.size());
    // The count is the map's size, so five or fewer entries yield NO_DESTINATION.
    if (count <= FIRST_DESTINATION)
        return NO_DESTINATION;
    // With one teleport point it is taken every time; redrawing could never end.
    int destination = FIRST_DESTINATION;
    // Example: with seven points the draw is between 5 and 6 and repeats until it differs from the
    // last destination, so jumps alternate. With six points, point 5 is returned without a draw.
    if (count > FIRST_DESTINATION + 1)
        do
            destination = randomInt(FIRST_DESTINATION, count - 1);
        while (destination == lastDestination);
    lastDestination = destination;
    return destination;
}

float BerserkerTeleportSystem::nextAutomaticDelay()
{
    if (stageBound && blackLakeWoods)
        return randomFloat(FOREST_DELAY_MIN, FOREST_DELAY_MAX);
    return randomFloat(DELAY_MIN, DELAY_MAX);
}

bool BerserkerTeleportSystem::requestTeleport()
{
    // Energy must exceed the cost strictly: with a cost of 30, a meter at exactly 30 is refused.
    if (!stageBound || !berserker || !(berserker->getEnergy()->getCurrent() > cost))
        return false;
    // On a client, true only means the request was sent; the move comes later with the host's
    // teleport message.
    if (network->isHost())
        grantTeleport();
    else
        network->requestTeleport();
    return true;
}

void BerserkerTeleportSystem::grantTeleport()
{
    const int destination = chooseDestination();
    // Nowhere to go: nothing is told and nothing is paid.
    if (destination == NO_DESTINATION)
        return;
    // The message carries the energy before payment. Each client sets that value and then pays the
    // cost itself, because automatic is false. With 80 energy and a cost of 30, every meter ends
    // at 50.
    network->sendTeleport(
        boost::make_shared<BerserkerMonsterTeleport>(berserker->getEnergy()->getCurrent(), destination, false));
    teleportTo(destination, true);
}

void BerserkerTeleportSystem::teleportAtRandom()
{
    if (!network->isHost() || !berserker || !stageBound)
        return;
    const int destination = chooseDestination();
    if (destination == NO_DESTINATION)
        return;
    // The move comes before the message and nothing is paid, so the energy sent is the value every
    // copy keeps.
    teleportTo(destination, false);
    network->sendTeleport(
        boost::make_shared<BerserkerMonsterTeleport>(berserker->getEnergy()->getCurrent(), destination, true));
}

void BerserkerTeleportSystem::teleportTo(int index, bool consume)
{
    // The index check comes first, so values below 5 taken from a message never reach the map.
    if (index < FIRST_DESTINATION || !berserker || !stageBound)
        return;
    const auto found = spawnPoints.find(index);
    if (found == spawnPoints.end() || !found->second)
        return;
    const scenes::SpawnPoint& spawnPoint = *found->second;
    // Every jump, paid or free, restarts the automatic timer on this copy.
    timeToAutomaticTeleport = nextAutomaticDelay();
    berserker->getActor()->moveTo(spawnPoint.getPosition(), old_entities::Entity::AT_ONCE);
    if (consume)
        berserker->getEnergy()->add(-cost);
    // Only the copy whose player plays the monster turns its camera and plays the sound.
    if (isLocalMonster())
        faceAfterTeleport(spawnPoint);
    teleported();
}

void BerserkerTeleportSystem::faceAfterTeleport(const scenes::SpawnPoint& spawnPoint)
{
    // The spawn point's own facing is used only when no survivor is in sight.
    if (!turnTowardSurvivor() && camera)
        look(*camera, spawnPoint.getOrientation().zAxis());
    if (teleportSound)
    {
        // Stopping first restarts the sound when jumps come close together.
        teleportSound->stop();
        teleportSound->play();
    }
}

bool BerserkerTeleportSystem::turnTowardSurvivor()
{
    if (!berserker)
        return false;
    const boost::shared_ptr<Human> survivor = sight->nearestVisibleSurvivor(*berserker);
    if (!survivor)
        return false;
    if (camera)
        look(*camera, survivor->getActor()->getPosition() - berserker->getActor()->getPosition());
    return true;
}

boost::signals2::connection BerserkerTeleportSystem::connectTeleported(const TeleportedSignal::slot_type& slot)
{
    return teleported.connect(slot);
}

void BerserkerTeleportSystem::onPeerPacket(boost::shared_ptr<network::UdpPacket> packet,
                                           const tolvek_network::Sender& /*sender*/)
{
    if (!berserker || !stageBound)
        return;
    // A host ignores teleport messages and a client ignores requests, and nothing is acted on
    // until a Berserker and a stage are bound.
    if (packet->label() == BerserkerMonsterTeleport::LABEL && !network->isHost())
        onTeleport(packet);
    else if (packet->label() == BerserkerMonsterTeleportRequest::LABEL && network->isHost())
        onTeleportRequest();
}

void BerserkerTeleportSystem::onTeleport(boost::shared_ptr<network::UdpPacket> packet)
{
    const auto message = boost::make_shared<BerserkerMonsterTeleport>();
    if (!packet->buildInto(message))
        return;
    // A value the meter cannot hold is refused before anything changes.
    const boost::shared_ptr<Energy> energy = berserker->getEnergy();
    // The negated form also refuses NaN, for which both comparisons are false.
    if (!(message->energy >= 0 && message->energy <= energy->getMaximum()))
        return;
    energy->setCurrent(message->energy);
    // A player's jump, where automatic is false, is paid here after the meter is set, matching the
    // host's payment.
    teleportTo(message->destination, !message->automatic);
}

void BerserkerTeleportSystem::onTeleportRequest()
{
    // The game client's rules let it through only while the host's meter affords it.
    grantTeleport();
}

} // namespace tolvek

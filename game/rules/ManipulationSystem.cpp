/*
 * Lets characters move doors, drawers and barricades, with the host deciding every grab. A request
 * made on a client is sent to the host, while a request made on the host runs directly. The host's
 * grab() checks whether a locked object may be unlocked, gives a granted grab a constraint, and
 * sends every copy a granted or refused response. On each copy, onResponse plays the hit for a
 * refusal or unlocks a locked object. The host keeps at most one constraint per character in
 * grabs, and every path frees one through release().
 */
#include "game/rules/ManipulationSystem.h"

#include <BulletDynamics/ConstraintSolver/btPoint2PointConstraint.h>
#include <BulletDynamics/Dynamics/btDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <boost/make_shared.hpp>

#include "engine/media/audio/Sound.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "engine/world/old_entities/Object.h"
#include "engine/world/physics/PhysicsSystem.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/survivors/Human.h"
#include "game/characters/survivors/ItemActions.h"
#include "game/protocol/GrabObjectRequest.h"
#include "game/protocol/GrabObjectResponse.h"
#include "game/protocol/ManipulateObjectRequest.h"
#include "game/protocol/PlayerInfo.h"
#include "game/protocol/PlayersState.h"
#include "game/protocol/ReleaseObjectRequest.h"
#include "game/protocol/RemovePlayer.h"
#include "game/rules/Deeds.h"
#include "game/rules/ItemDatabase.h"
#include "game/rules/LocalPlayer.h"
#include "game/rules/ObjectMasks.h"
#include "game/rules/Stage.h"
#include "game/session/MessageSystem.h"
#include "game/session/SteamStatNames.h"
#include "game/session/TolvekClient.h"

namespace tolvek
{

namespace
{

btVector3 toBullet(const algebra::Vector3d& point)
{
    return btVector3(point.getX(), point.getY(), point.getZ());
}

} // namespace

ManipulationSystem::ManipulationSystem(boost::shared_ptr<CharacterHandler> characters,
                                       boost::shared_ptr<physics::PhysicsSystem> physics,
                                       boost::shared_ptr<tolvek_network::TolvekClient> client,
                                       boost::shared_ptr<Deeds> deeds)
    : NetworkObserver(false), characters(characters),
      physics(physics), client(client), deeds(deeds)
{
}

ManipulationSystem::~ManipulationSystem()
{
    // Constraints are taken out of the world before their owners are freed.
    clearConstraints();
}

void ManipulationSystem::onStageLoaded(boost::shared_ptr<Stage> newStage)
{
    stage = newStage;
}

void ManipulationSystem::onStageUnloaded()
{
    clearConstraints();
    stage.reset();
}

void ManipulationSystem::requestGrab(CharacterType type, int objectId, const algebra::Vector3d& point)
{
    if (!stage)
        return;
    // The host acts at once rather than sending a request to itself.
    if (client->isHost())
        return grab(type, objectId, point);
    auto request = boost::make_shared<GrabObjectRequest>();
    request->grabber = type;
    request->objectId = objectId;
    request->point = Vector3dInfo(point);
    // Grab and release pass true to sendToHost, while hold-point updates pass false.
    client->sendToHost(request, true);
}

void ManipulationSystem::requestManipulate(CharacterType type, const algebra::Vector3d& point)
{
    if (!stage)
        return;
    if (client->isHost())
        return setHoldPoint(type, point);
    auto request = boost::make_shared<ManipulateObjectRequest>();
    request->grabber = type;
    request->point = Vector3dInfo(point);
    client->sendToHost(request, false);
}

void ManipulationSystem::requestRelease(CharacterType type)
{
    if (!stage)
        return;
    if (client->isHost())
        return release(type);
    client->sendToHost(boost::make_shared<ReleaseObjectRequest>(type), true);
}

void ManipulationSystem::grab(CharacterType type, int objectId, const algebra::Vector3d& point)
{
    // No response goes out for an unknown object id.
    const boost::shared_ptr<old_entities::Object> object = old_entities::EntitySystem::getInstance()->getObject(objectId);
    if (!object)
        return;
    // A refusal creates no constraint.
    if (object->isStatic() && !mayGrabStatic(type, object))
        return refuse(type, object);
    // An unlocked barricade is gone: there is nothing left to hold.
    if (!object->isDestroyed())
        hold(type, object, point);
    // A grant is sent for movable objects too; receiving copies unlock only the locked ones.
    client->sendToAll(boost::make_shared<GrabObjectResponse>(GRAB_GRANTED, objectId, type), true);
}

bool ManipulationSystem::mayGrabStatic(CharacterType type, boost::shared_ptr<old_entities::Object> object)
{
    const int mask = object->getMask();
    // A monster, or a survivor type nobody plays alive, never unlocks.
    const boost::shared_ptr<Human> human = isSurvivor(type) ? characters->getHuman(type) : nullptr;
    if (!human)
        return false;
    const boost::shared_ptr<Inventory> inventory = human->getInventory();
    // The mask is reduced modulo each of the three bases to get the id asked of the inventory. Any
    // one match is enough, whatever the object's kind.
    if (!inventory->hasItem(mask % DOOR_MASK) && !inventory->hasItem(mask % DRAWER_MASK) &&
        !inventory->hasItem(mask % BARRICADE_MASK))
        return false;
    unlockObject(object);
    noteUnlock(type, mask);
    return true;
}

void ManipulationSystem::refuse(CharacterType type, boost::shared_ptr<old_entities::Object> object)
{
    onObjectHit(object);
    client->sendToAll(boost::make_shared<GrabObjectResponse>(GRAB_REFUSED, object->getId(), type), true);
}

void ManipulationSystem::hold(CharacterType type, boost::shared_ptr<old_entities::Object> object,
                              const algebra::Vector3d& point)
{
    // Only one grab per character is kept, so any earlier one is released first.
    release(type);
    const boost::shared_ptr<btRigidBody> body = object->getRigidBody();
    if (!body)
        return;
    // Keeps the body from being put to sleep while its pivot moves.
    body->setActivationState(DISABLE_DEACTIVATION);
    // The world point is turned into the body's local frame for pivot A. Pivot B is the world
    // point itself, so the constraint pulls that spot on the body toward it.
    const btVector3 pivot = body->getCenterOfMassTransform().inverse() * toBullet(point);
    Grab& made = grabs[type];
    made.body = body;
    made.constraint.reset(new btPoint2PointConstraint(*body, pivot));
    made.constraint->setPivotB(toBullet(point));
    made.constraint->m_setting.m_tau = 0;
    made.constraint->m_setting.m_impulseClamp = IMPULSE_CLAMP;
    // Axis -1 is all axes; the point-to-point constraint takes no other.
    made.constraint->setParam(BT_CONSTRAINT_STOP_ERP, ERROR_REDUCTION, -1);
    made.constraint->setParam(BT_CONSTRAINT_STOP_CFM, CONSTRAINT_FORCE_MIXING, -1);
    // false keeps collisions with linked bodies on; this constraint links the body only to the
    // world.
    physics->getWorld()->addConstraint(made.constraint.get(), false);
}

void ManipulationSystem::setHoldPoint(CharacterType type, const algebra::Vector3d& point)
{
    auto found = grabs.find(type);
    // An update for a character that holds nothing, such as one arriving after a release, is
    // dropped.
    if (found != grabs.end())
        found->second.constraint->setPivotB(toBullet(point));
}

void ManipulationSystem::release(CharacterType type)
{
    auto found = grabs.find(type);
    if (found == grabs.end())
        return;
    Grab& held = found->second;
    // Undoes DISABLE_DEACTIVATION so the body can sleep again.
    held.body->forceActivationState(ACTIVE_TAG);
    physics->getWorld()->removeConstraint(held.constraint.get());
    // A body out of the world kept its reference.
    held.body->removeConstraintRef(held.constraint.get());
    // Erasing frees the constraint, but only after it has left both the world and the body.
    grabs.erase(found);
}

void ManipulationSystem::clearConstraints()
{
    // release() erases the entry, so the loop ends.
    while (!grabs.empty())
        release(grabs.begin()->first);
}

void ManipulationSystem::onCharacterDied(boost::shared_ptr<Human> human)
{
    if (human)
        release(human->getType());
}

void ManipulationSystem::unlockObject(boost::shared_ptr<old_entities::Object> object)
{
    const int mask = object->getMask();
    object->unfreeze(true);
    // A barricade is destroyed by the stage, which is why grab() does not hold a destroyed object.
    if (mask >= BARRICADE_MASK && stage)
        stage->destroyObject(object);
    // The messages appear only on copies whose local player plays a survivor.
    if (!isSurvivor(localCharacter(*client)))
        return;
    // The largest base is checked first, because the code treats barricade masks as at least
    // DRAWER_MASK, and drawer masks as at least DOOR_MASK.
    if (mask >= BARRICADE_MASK)
        showMessage("Item " + itemName(mask % BARRICADE_MASK) + " used to loose a board");
    else if (mask >= DRAWER_MASK)
        showMessage("Item " + itemName(mask % DRAWER_MASK) + " used to unlock a drawer");
    else
        showMessage("Item " + itemName(mask % DOOR_MASK) + " used to unlock a door");
}

void ManipulationSystem::noteUnlock(CharacterType grabber, int mask)
{
    // Only the grabber's own copy counts the deed.
    if (localCharacter(*client) == grabber)
        deeds->addOne(mask >= BARRICADE_MASK ? steam_names::BARRICADES_BROKEN : steam_names::DOORS_UNLOCKED);
}

void ManipulationSystem::onObjectHit(boost::shared_ptr<old_entities::Object> object)
{
    const boost::shared_ptr<audio::Sound> sound = object->getCollisionSound();
    if (sound && object->isVisible())
        sound->play();
    // The signal fires whether or not a sound played.
    objectHit(object);
}

boost::signals2::connection ManipulationSystem::connectObjectHit(const ObjectHitSignal::slot_type& slot)
{
    return objectHit.connect(slot);
}

void ManipulationSystem::onMasterPacket(boost::shared_ptr<network::TcpPacket> packet)
{
    // Its release request never comes, and its row is still listed here.
    if (!stage || !client->isHost() || packet->label() != tolvek_network::RemovePlayer::LABEL)
        return;
    auto message = boost::make_shared<tolvek_network::RemovePlayer>();
    if (!packet->buildInto(message))
        return;
    // If the player has no row, nothing is released.
    if (const boost::shared_ptr<PlayerInfo> player = PlayersState::getInstance()->getPlayer(message->playerId))
        release(player->character);
}

void ManipulationSystem::onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender&)
{
    if (!stage)
        return;
    switch (packet->label())
    {
    case GrabObjectRequest::LABEL:
    {
        auto request = boost::make_shared<GrabObjectRequest>();
        // Only the host acts on requests; a packet that fails to build is dropped.
        if (client->isHost() && packet->buildInto(request))
            grab(request->grabber, request->objectId, request->point.toVector3d());
        break;
    }
    case ManipulateObjectRequest::LABEL:
    {
        auto request = boost::make_shared<ManipulateObjectRequest>();
        if (client->isHost() && packet->buildInto(request))
            setHoldPoint(request->grabber, request->point.toVector3d());
        break;
    }
    case ReleaseObjectRequest::LABEL:
    {
        auto request = boost::make_shared<ReleaseObjectRequest>();
        if (client->isHost() && packet->buildInto(request))
            release(request->grabber);
        break;
    }
    case GrabObjectResponse::LABEL:
        // Responses are not limited to the host; every copy that receives one applies it.
        onResponse(*packet);
        break;
    default:
        break;
    }
}

void ManipulationSystem::onResponse(network::UdpPacket& packet)
{
    auto response = boost::make_shared<GrabObjectResponse>();
    if (!packet.buildInto(response))
        return;
    const boost::shared_ptr<old_entities::Object> object =
        old_entities::EntitySystem::getInstance()->getObject(response->objectId);
    if (!object)
        return;
    // Every receiving copy plays the rattle of a refused grab.
    if (response->result == GRAB_REFUSED)
        return onObjectHit(object);
    // A movable object has nothing to unlock.
    if (!object->isStatic())
        return;
    // The mask is read before unlockObject, which may have the stage destroy the object.
    const int mask = object->getMask();
    unlockObject(object);
    noteUnlock(response->grabber, mask);
}

} // namespace tolvek

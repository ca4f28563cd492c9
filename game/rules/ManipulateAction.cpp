/*
 * Runs one character's hands on its own copy. run() aims from the camera and marks a door, drawer
 * or barricade as the target. grab() sends the aimed point through the grab signal. hold() then
 * keeps a hold point at a fixed distance along the look direction and sends it at most once per
 * SEND_PERIOD. release() or a new aim clears the target and fires the release signal. The entity's
 * custom parameter records whether it is aimed at, held or let go.
 */
#include "game/rules/ManipulateAction.h"

#include <cmath>

#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include "engine/world/generic_character/CharacterData.h"
#include "engine/world/old_entities/Actor.h"
#include "game/rules/ObjectMasks.h"

namespace tolvek
{

namespace
{

algebra::Vector3d fromOgre(const Ogre::Vector3& vector)
{
    return algebra::Vector3d(vector.x, vector.y, vector.z);
}

} // namespace

ManipulateAction::ManipulateAction(CharacterType type, boost::shared_ptr<generic_character::CharacterData> state,
                                   boost::shared_ptr<physics::CollisionTester> tester, Ogre::Camera* camera)
    : type(type), state(state), tester(tester), camera(camera)
{
}

void ManipulateAction::run()
{
    // A new aim always drops the old target first, and dropping it fires a release.
    if (target.get())
        letGo();
    if (state->dead)
        return;
    const AimHit hit = aimFromCamera(*tester, camera, state->actor->getCollisionObject().get(), REACH);
    // Only non-actor entities whose mask lies in [DOOR_MASK, LAST_BARRICADE_MASK] can be targeted.
    if (!hit.entity || hit.entity->isActor() || hit.entity->getMask() < DOOR_MASK ||
        hit.entity->getMask() > LAST_BARRICADE_MASK)
        return;
    target.set(hit.entity);
    point = hit.point;
    const Ogre::Vector3 from = camera->getDerivedPosition();
    // hold() keeps the point at this camera-to-hit distance along the look direction, adjusting it
    // as it goes.
    distance = from.distance(Ogre::Vector3(point.getX(), point.getY(), point.getZ()));
    hit.entity->setCustomParameter(AIMED_VALUE);
}

void ManipulateAction::grab()
{
    old_entities::Entity* entity = target.get();
    if (!entity)
        return;
    holding = true;
    // The range is not checked again here; the host accepts or refuses the grab.
    grabSignal(type, entity->getId(), point);
}

void ManipulateAction::release()
{
    holding = false;
    if (target.get())
        letGo();
}

// Every let-go tells the rules, held or not; the host ignores a character that holds nothing.
void ManipulateAction::letGo()
{
    holding = false;
    if (old_entities::Entity* entity = target.get())
        entity->setCustomParameter(LET_GO_VALUE);
    target.clear();
    releaseSignal(type);
}

void ManipulateAction::hold(float seconds, int sideways)
{
    old_entities::Entity* entity = target.get();
    // The hold is dropped when the target is gone or more than REACH away horizontally; the send
    // timer restarts either way.
    if (!holding || !entity || horizontalDistance(entity->getPosition()) > REACH)
    {
        if (holding)
            release();
        timer = 0;
        return;
    }
    const Ogre::Vector3 look = camera->getDerivedDirection();
    const int mask = entity->getMask();
    // For a door, sideways input pushes the point in or out by how closely the look lines up with
    // the door's local Z. For example, c = 0.5 and sideways = 1 reduce distance by 0.0025, while c
    // = 0.2 falls in the dead zone and adds nothing.
    if (mask >= DOOR_MASK && mask < DRAWER_MASK)
    {
        const Ogre::Vector3 doorZ = entity->getSceneNode()->_getDerivedOrientation() * Ogre::Vector3::UNIT_Z;
        float c = look.dotProduct(doorZ);
        if (std::fabs(c) < DOOR_DEAD_ZONE)
            c = 0;
        distance -= c * DOOR_PUSH * static_cast<float>(sideways);
    }
    const float fromCharacter = horizontalDistance(point);
    // The previous point drifts 0.2 per second back toward the band between NEAREST and REACH.
    if (fromCharacter < NEAREST)
        distance += seconds * DRIFT_PER_SECOND;
    else if (fromCharacter > REACH)
        distance -= seconds * DRIFT_PER_SECOND;
    point = fromOgre(camera->getDerivedPosition() + look * distance);
    entity->setCustomParameter(HELD_VALUE);
    timer += seconds;
    // With 1/60 s frames, a point goes out about every second frame.
    if (timer >= SEND_PERIOD)
    {
        timer = 0;
        manipulateSignal(type, point);
    }
}

float ManipulateAction::horizontalDistance(const algebra::Vector3d& to) const
{
    const algebra::Vector3d at = state->actor->getPosition();
    const float dx = to.getX() - at.getX();
    const float dz = to.getZ() - at.getZ();
    // Height is ignored, so only the ground-plane distance counts.
    return std::sqrt(dx * dx + dz * dz);
}

} // namespace tolvek

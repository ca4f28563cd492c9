/*
 * Stands the character back up. run returns early unless the character is crouching and the sweep
 * finds room above. It then plays the clip, clears the mesh offset, restores the actor's own shape
 * and drops the flag, all at once.
 */
#include "engine/world/generic_character/Stand.h"

#include <cmath>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "engine/world/generic_character/CharacterData.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/old_entities/MotionState.h"
#include "engine/world/physics/ClosestNotMeConvexResultCallback.h"
#include "engine/world/physics/CollisionTester.h"
#include "engine/world/physics/Conversions.h"
#include "engine/world/physics/ShapeHeight.h"

namespace generic_character
{

Stand::Stand(boost::shared_ptr<CharacterData> data, const std::string& clipName,
             boost::shared_ptr<physics::CollisionTester> collisionTester)
    : Action(data, clipName), collisionTester(collisionTester)
{
}

void Stand::run()
{
    // Standing while not crouched does nothing, and a blocked head also leaves the clip unplayed.
    if (!data->crouching || !hasHeadroom())
        return;
    playAnimation();
    data->actor->getMotionState()->setOffset(algebra::Vector3d::ZERO);
    data->actor->resetShape();
    data->crouching = false;
}

bool Stand::hasHeadroom() const
{
    const old_entities::Actor& actor = *data->actor;
    const boost::shared_ptr<btCollisionObject> ghost = actor.getCollisionObject();
    const boost::shared_ptr<btConvexShape> current = actor.getCurrentShape();
    // Twice the difference of the half heights is the full height that standing adds. Example: an
    // own half height of 0.9 and a crouch half height of 0.54 give a rise of 0.72.
    const float rise = (physics::halfHeight(*data->actor->getConvexShape()) - physics::halfHeight(*current)) * 2;
    // Before the crouch clip has ended the shape is still the standing one.
    if (rise <= 0)
        return true;

    const btTransform from = ghost->getWorldTransform();
    btTransform to = from;
    // The end point lies rise units along the actor's up vector from the ghost's current
    // transform.
    to.setOrigin(from.getOrigin() + physics::toBtVector3(rise * actor.getUp()));
    // The callback is given the actor's own collision object.
    physics::ClosestNotMeConvexResultCallback result(ghost.get());
    // A sweep hit means there is no headroom.
    return !collisionTester->convexSweepTest(current, from, to, result);
}

} // namespace generic_character

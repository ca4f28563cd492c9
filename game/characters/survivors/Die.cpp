/*
 * Turns a survivor into a corpse. kill stops the walk, marks the actor dead through a shader value
 * and mask, sets the dead flag and may scream. It then plays the death clip and lays the body down
 * when the clip ends, or at once if there is no clip. The clip's end callback holds only a weak
 * pointer to a private token, so it does nothing once this action is gone.
 */
#include "game/characters/survivors/Die.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <boost/weak_ptr.hpp>
#include "engine/media/audio/Sound.h"
#include "engine/world/animations/Animation.h"
#include "engine/world/generic_character/CharacterData.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/old_entities/MotionState.h"
#include "engine/world/physics/KinematicCharacterController.h"

namespace tolvek
{

namespace
{
const int DEAD_MASK = -1;
const int DEAD_SHADER_VALUE = 10;
} // namespace

Die::Die(boost::shared_ptr<generic_character::CharacterData> data, const std::string& clipName,
         boost::shared_ptr<audio::Sound> scream)
    : Action(data, clipName), scream(scream), bodyShape(new btBoxShape(btVector3(0.31f, 0.075f, 0.85f))),
      bodyMeshOffset(0, 0.775f, 0), alive(new int(0))
{
    if (clip)
    {
        // alive has no other owner, so the guard expires exactly when this Die is destroyed.
        const boost::weak_ptr<int> guard = alive;
        clip->connectEnded([this, guard]() {
            if (!guard.expired())
                turnIntoBody();
        });
    }
}

Die::~Die() = default;

void Die::run()
{
    kill(true);
}

void Die::runSilently()
{
    kill(false);
}

void Die::kill(bool withScream)
{
    // A second death, loud or silent, does nothing, so no second scream and no replay.
    if (data->dead)
        return;
    old_entities::Actor& actor = *data->actor;
    actor.setWalkVelocity(algebra::Vector3d(0, 0, 0));
    actor.setCustomParameter(DEAD_SHADER_VALUE);
    actor.setMask(DEAD_MASK);
    // The flag is set before the clip starts, so any re-entry during the clip returns early.
    data->dead = true;
    if (withScream && scream)
        scream->play();
    if (clip)
        playAnimation();
    else
        turnIntoBody();
}

void Die::turnIntoBody()
{
    old_entities::Actor& actor = *data->actor;
    // The mesh offset is changed with the shape so the model lines up with the flat box.
    actor.getMotionState()->setOffset(bodyMeshOffset);
    actor.setShape(bodyShape);
    actor.getCollisionObject()->setCollisionFlags(BODY_COLLISION_FLAGS);
    // The character controller is switched off so it no longer moves or steps the body.
    actor.getController()->deactivate();
}

} // namespace tolvek

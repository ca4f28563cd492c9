/*
 * Sets the crouching flag at once when run. It swaps in the crouch box and mesh offset either
 * immediately or when the crouch clip's end callback fires. The end callback binds this object
 * directly.
 */
#include "engine/world/generic_character/Crouch.h"

#include <boost/bind/bind.hpp>

#include "engine/world/animations/Animation.h"
#include "engine/world/generic_character/CharacterData.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/old_entities/MotionState.h"

namespace generic_character
{

Crouch::Crouch(boost::shared_ptr<CharacterData> data, const std::string& clipName,
               boost::shared_ptr<btConvexShape> crouchBox)
    : Action(data, clipName), crouchBox(crouchBox)
{
    if (clip)
        clip->connectEnded(boost::bind(&Crouch::onClipEnded, this));
}

// The actor and its clips may outlive the action.
Crouch::~Crouch()
{
    if (clip)
        clip->connectEnded([] {});
}

void Crouch::run()
{
    // Running again while crouched does nothing, so the clip does not restart.
    if (data->crouching)
        return;
    data->crouching = true;
    if (clip)
        playAnimation();
    else
        applyCrouch();
}

void Crouch::applyCrouch()
{
    data->actor->setShape(crouchBox);
    data->actor->getMotionState()->setOffset(meshOffset);
}

void Crouch::onClipEnded()
{
    if (data->crouching)
        applyCrouch();
}

} // namespace generic_character

/*
 * Starts a jump only from the ground. It marks the character airborne and jumping, pushes the
 * actor with the stored strength, and then fires jumped so that the connected fall takes over.
 */
#include "engine/world/generic_character/Jump.h"

#include <boost/bind/bind.hpp>

#include "engine/world/generic_character/CharacterData.h"
#include "engine/world/old_entities/Actor.h"

namespace generic_character
{

Jump::Jump(boost::shared_ptr<CharacterData> data, const std::string& clipName, float strength)
    : Action(data, clipName), strength(strength)
{
}

void Jump::run()
{
    if (!data->actor->onGround() || data->inAir)
        return;
    data->inAir = true;
    data->jumping = true;
    playAnimation();
    data->actor->jump(strength);
    jumped();
}

void Jump::connectJumped(boost::shared_ptr<Action> action)
{
    jumped.connect(boost::bind(&Action::run, action));
}

} // namespace generic_character

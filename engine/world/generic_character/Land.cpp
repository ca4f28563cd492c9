/*
 * Clears the inAir and jumping flags when the landing ends. This happens in the clip's end
 * callback when a clip exists, and straight from run otherwise. The callback binds this object
 * directly.
 */
#include "engine/world/generic_character/Land.h"

#include <boost/bind/bind.hpp>

#include "engine/world/animations/Animation.h"
#include "engine/world/generic_character/CharacterData.h"

namespace generic_character
{

Land::Land(boost::shared_ptr<CharacterData> data, const std::string& clipName) : Action(data, clipName)
{
    if (clip)
        clip->connectEnded(boost::bind(&Land::backOnTheGround, this));
}

// The actor and its clips may outlive the action.
Land::~Land()
{
    if (clip)
        clip->connectEnded([] {});
}

void Land::run()
{
    if (clip)
        playAnimation();
    else
        backOnTheGround();
}

void Land::backOnTheGround()
{
    data->inAir = false;
    data->jumping = false;
}

} // namespace generic_character

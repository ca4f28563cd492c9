/*
 * Turns ground polls into a falling state and a landed signal. Each poll off the ground reruns
 * run. The first poll back on the ground after falling fires landed once.
 */
#include "engine/world/generic_character/Fall.h"

#include <boost/bind/bind.hpp>

#include "engine/world/generic_character/CharacterData.h"
#include "engine/world/old_entities/Actor.h"

namespace generic_character
{

Fall::Fall(boost::shared_ptr<CharacterData> data, const std::string& clipName) : Action(data, clipName) {}

void Fall::run()
{
    // Re-queuing a clip that plays already changes nothing.
    playAnimation();
    if (falling)
        return;
    falling = true;
    data->inAir = true;
}

void Fall::update()
{
    if (!data->actor->onGround())
    {
        run();
        return;
    }
    // Being on the ground with no fall in progress sends no landing.
    if (!falling)
        return;
    falling = false;
    landed();
}

void Fall::connectLanded(boost::shared_ptr<Action> action)
{
    landed.connect(boost::bind(&Action::run, action));
}

} // namespace generic_character

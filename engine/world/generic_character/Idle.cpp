/*
 * Stops the actor's walking on every run. The idle clip plays only when the character is not in
 * the air.
 */
#include "engine/world/generic_character/Idle.h"

#include "engine/world/generic_character/CharacterData.h"
#include "engine/world/old_entities/Actor.h"

namespace generic_character
{

Idle::Idle(boost::shared_ptr<CharacterData> data, const std::string& clipName) : Action(data, clipName) {}

void Idle::run()
{
    data->actor->setWalkVelocity(zero);
    if (!data->inAir)
        playAnimation();
}

} // namespace generic_character

/*
 * Binds an action to its character data and, if a clip name is given, looks up that clip on the
 * actor. playAnimation queues the clip only when one was found.
 */
#include "engine/world/generic_character/Action.h"

#include "engine/world/animations/Animation.h"
#include "engine/world/generic_character/CharacterData.h"
#include "engine/world/old_entities/Actor.h"

namespace generic_character
{

Action::Action(boost::shared_ptr<CharacterData> data, const std::string& clipName) : data(data)
{
    if (!clipName.empty())
        clip = data->actor->getAnimation(clipName);
}

Action::~Action() = default;

void Action::playAnimation()
{
    if (clip)
        data->actor->enqueueAnimation(clip);
}

} // namespace generic_character

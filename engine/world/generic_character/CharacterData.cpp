/*
 * Stores the actor; the speeds start at zero and the posture flags start false.
 */
#include "engine/world/generic_character/CharacterData.h"

namespace generic_character
{

CharacterData::CharacterData(boost::shared_ptr<old_entities::Actor> actor) : actor(actor) {}

} // namespace generic_character

/*
 * Each system update polls one fall's ground state; the elapsed time is ignored.
 */
#include "engine/world/generic_character/FallSystem.h"

namespace generic_character
{

void FallSystem::updateObject(boost::shared_ptr<Fall> fall, float /*elapsed*/)
{
    fall->update();
}

} // namespace generic_character

/*
 * Accepts a greeting only with a name and a player id from 0 to 4.
 */
#include "game/session/messages/WireChecks.h"

#include "game/session/messages/Greetings.h"

namespace tolvek
{

bool isValid(const Greetings& message)
{
    return !message.name.empty() && message.playerId >= 0 && message.playerId <= 4;
}

} // namespace tolvek

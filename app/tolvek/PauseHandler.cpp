/*
 * Moves the core between the "Ingame", "Pause" and "Pregame" states, and tracks a paused flag and
 * an enabled flag set by the owner.
 */
#include "app/tolvek/PauseHandler.h"

#include "game/characters/SystemNames.h"

#include <string>

#include "engine/world/core/Core.h"

namespace tolvek
{

namespace
{

const std::string PAUSE = "Pause";
const std::string PREGAME = "Pregame";

} // namespace

void PauseHandler::pause(bool force)
{
    // A forced pause skips the enabled check. The state still changes only if the current state is
    // INGAME, but the flag is set either way.
    if (!force && !enabled)
        return;
    boost::shared_ptr<core::Core> core = core::Core::getInstance();
    if (core->getCurrentStateName() == INGAME)
        core->setCurrentState(PAUSE);
    paused = true;
}

void PauseHandler::resume()
{
    if (!enabled)
        return;
    boost::shared_ptr<core::Core> core = core::Core::getInstance();
    const std::string state = core->getCurrentStateName();
    // Resume leaves "Pregame" as well as "Pause", and clears the flag even if the state was
    // neither.
    if (state == PAUSE || state == PREGAME)
        core->setCurrentState(INGAME);
    paused = false;
}

} // namespace tolvek

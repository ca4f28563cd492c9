/*
 * Keeps every registered Sprint and, on each tick, drops the retired ones and hands the elapsed
 * time to the rest for their stamina.
 */
#include "game/characters/survivors/SprintSystem.h"

#include "game/characters/survivors/Sprint.h"

namespace tolvek
{

SprintSystem::SprintSystem() : events::EventHandler(30.0f) {}

SprintSystem::~SprintSystem() = default;

bool SprintSystem::handle(float elapsed)
{
    for (auto it = sprints.begin(); it != sprints.end();)
    {
        if ((*it)->isRetired())
        {
            // erase returns the next element, so a removal skips nothing.
            it = sprints.erase(it);
            continue;
        }
        (*it)->updateStamina(elapsed);
        ++it;
    }
    return true;
}

void SprintSystem::add(boost::shared_ptr<Sprint> sprint)
{
    sprints.add(sprint);
}

} // namespace tolvek

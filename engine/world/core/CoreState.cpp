/*
 * Builds a state's system lists. Each list starts with the "Default" system, and the add methods
 * append names after it, keeping their order and any duplicates.
 */
#include "engine/world/core/CoreState.h"

#include "engine/world/core/Core.h"

namespace core
{

CoreState::CoreState(const std::string& name, bool timeRuns, bool physicsRuns)
    : name(name), eventSystems{Core::DEFAULT}, inputSystems{Core::DEFAULT}, soundSystems{Core::DEFAULT},
      timeRuns(timeRuns), physicsRuns(physicsRuns)
{
}

void CoreState::addEventSystem(const std::string& name)
{
    eventSystems.push_back(name);
}

void CoreState::addInputSystem(const std::string& name)
{
    inputSystems.push_back(name);
}

void CoreState::addSoundSystem(const std::string& name)
{
    soundSystems.push_back(name);
}

} // namespace core

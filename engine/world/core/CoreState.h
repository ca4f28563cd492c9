#pragma once

#include <list>
#include <string>

namespace core
{

// One application state: the named event, input and sound systems that run
// while it is current, and whether frame time passes and physics is stepped.
// Every state runs the "Default" systems.
class CoreState
{
public:
    CoreState(const std::string& name, bool timeRuns, bool physicsRuns);
    virtual ~CoreState() = default;

    // Names are kept in the order added, duplicates included.
    void addEventSystem(const std::string& name);
    void addInputSystem(const std::string& name);
    void addSoundSystem(const std::string& name);

    std::string getName() const { return name; }
    const std::list<std::string>& getEventSystems() const { return eventSystems; }
    const std::list<std::string>& getInputSystems() const { return inputSystems; }
    const std::list<std::string>& getSoundSystems() const { return soundSystems; }
    bool getTimeRuns() const { return timeRuns; }
    bool getPhysicsRuns() const { return physicsRuns; }

private:
    std::string name;
    std::list<std::string> eventSystems;
    std::list<std::string> inputSystems;
    std::list<std::string> soundSystems;
    bool timeRuns;
    bool physicsRuns;
};

} // namespace core

#pragma once

#include <cstddef>
#include <string>

#include <boost/weak_ptr.hpp>

#include "engine/core/events/EventHandler.h"

namespace core
{
class Core;
}

namespace tolvek
{

class MenuSceneLoader;

// What the world holds. Back in the lobby after a game these are the same
// every time; a number that grows from game to game is something a game left
// behind.
struct WorldCounts
{
    std::size_t sceneNodes = 0;
    std::size_t movables = 0;
    std::size_t particleSystems = 0;
    std::size_t bodies = 0;
    std::size_t constraints = 0;
    std::size_t soundSources = 0;
    std::size_t compositorInstances = 0;
    std::size_t widgets = 0;
    std::size_t entities = 0;

    // Counts a started engine's scene, physics world, render window, GUI and sounds.
    static WorldCounts take(core::Core& core);

    static constexpr const char LINE_START[] = "Lobby counts: ";
    // One line of the log, every count named.
    std::string line() const;
};

// Writes the counts to the log a second after a stage was taken down, once the
// lobby and the menu background are back and settled; nothing when another
// stage is loading by then.
class WorldCountsLog : public events::EventHandler
{
public:
    static constexpr float FREQUENCY = 10;
    static constexpr int WAIT_TICKS = 10;

    explicit WorldCountsLog(boost::weak_ptr<MenuSceneLoader> menuBackground);

    void onStageUnloaded() { ticksLeft = WAIT_TICKS; }
    bool handle(float elapsed) override;

private:
    boost::weak_ptr<MenuSceneLoader> menuBackground;
    int ticksLeft = 0;
};

} // namespace tolvek

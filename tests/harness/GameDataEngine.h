#pragma once

#include "engine/world/core/Core.h"
#include "harness/RenderHarness.h"

namespace harness
{

// Starts the engine's window with the setup folder's plug-ins and the built
// game data's resources, as the program finds them.
inline void startWithGameData(core::Core& engine, const SetupFolder& setup)
{
    prepareRenderer();
    engine.initialise("Ombrix", setup.folder(), gameDataFolder());
    engine.addResourceFolder(gameDataFolder() + core::Core::RESOURCES_FOLDER);
    engine.initialiseResourceGroups();
}

} // namespace harness

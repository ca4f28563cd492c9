#pragma once

namespace tolvek
{

// The title screen's background scene as the stage handler sees it: taken
// down when a stage loads, shown again when it unloads. The background itself
// is built by the program's start-up; until it is, nothing is shown.
class MenuSceneLoader
{
public:
    virtual ~MenuSceneLoader() = default;

    // Shows the background; nothing when it is shown already.
    virtual void load() {}
    // Takes it down; nothing when it is not shown.
    virtual void unload() {}
};

} // namespace tolvek

#pragma once

namespace tolvek
{

// The title screen's background scene as the stage handler sees it: taken
// down when a stage loads, shown again when it unloads. This one shows
// nothing; the program's start-up hands the stage handler the real one.
class MenuBackground
{
public:
    virtual ~MenuBackground() = default;

    // Shows the background; nothing when it is shown already.
    virtual void load() {}
    // Takes it down; nothing when it is not shown.
    virtual void unload() {}
};

} // namespace tolvek

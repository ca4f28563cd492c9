#pragma once

namespace tolvek
{

// Switches the running game between "Ingame" and "Pause" (and out of
// "Pregame" when the game starts). Pausing is allowed only during a game.
class PauseHandler
{
public:
    virtual ~PauseHandler() = default;

    // A forced pause marks the game paused even while pausing is not allowed.
    void pause(bool force);
    void resume();

    void setEnabled(bool value) { enabled = value; }
    bool isEnabled() const { return enabled; }
    bool isPaused() const { return paused; }

private:
    bool paused = false;
    bool enabled = false;
};

} // namespace tolvek

#pragma once

#include <string>

namespace tolvek
{

// The pause handler as the game's windows use it: pausing is allowed only
// while a game runs, and a forced pause only marks the game paused.
class PauseControl
{
public:
    virtual ~PauseControl() = default;
    virtual void pause(bool force) = 0;
    virtual void resume() = 0;
    virtual void setEnabled(bool value) = 0;
    virtual bool isEnabled() const = 0;
    virtual bool isPaused() const = 0;
};

// The application state the core runs ("Menu", "Ingame", "Pause", "Pregame", "Posgame").
class AppStates
{
public:
    virtual ~AppStates() = default;
    virtual std::string current() const = 0;
    virtual void set(const std::string& name) = 0;
};

const char* const INGAME_STATE = "Ingame";
const char* const PAUSE_STATE = "Pause";
const char* const PREGAME_STATE = "Pregame";
// The end-of-game countdown.
const char* const POSGAME_STATE = "Posgame";

} // namespace tolvek

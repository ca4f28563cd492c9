#pragma once

#include <atomic>

#include "engine/core/events/EventHandler.h"

namespace tolvek
{

// Ends the frame loop once an exit is asked for. It runs in the "Default"
// event system, so it works in every application state.
class ExitTrigger : public events::EventHandler
{
public:
    static constexpr float FREQUENCY = 20;

    ExitTrigger() : events::EventHandler(FREQUENCY) {}

    bool handle(float elapsed) override;
    // Safe from a signal handler as well: the console's interrupt ends the
    // game the same way as the exit buttons.
    void requestExit() { exitRequested = true; }
    bool isExitRequested() const { return exitRequested; }

private:
    std::atomic<bool> exitRequested{false};
};

} // namespace tolvek

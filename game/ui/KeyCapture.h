#pragma once

#include <boost/shared_ptr.hpp>

namespace tolvek
{

// Whether the controls window is taking the next press as a binding, until
// that press is let go. Handlers that see presses before the controls window
// (the pause window, the chat, push to talk) leave such a press alone.
class KeyCapture
{
public:
    static boost::shared_ptr<KeyCapture> getInstance();

    void begin() { active = true; }
    void end() { active = false; }
    bool isActive() const { return active; }

private:
    KeyCapture() = default;

    bool active = false;
};

} // namespace tolvek

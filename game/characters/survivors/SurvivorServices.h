#pragma once

#include <boost/function.hpp>
#include <boost/signals2/connection.hpp>

namespace tolvek
{

// What the local survivor asks of the item, spectating and Statue rules; those
// rules provide the real systems.

// Picking items up and looting bodies, by request to the host.
class ItemSystem
{
public:
    virtual ~ItemSystem() = default;
    virtual void requestPickItem(int characterType, int itemId) = 0;
    virtual void requestTakeDeadItems(int characterType, int bodyId) = 0;
};

// Watching the living after one's own death.
class SpectatorSystem
{
public:
    virtual ~SpectatorSystem() = default;
    // Ignored while already spectating.
    virtual void startSpectating(float delay) = 0;
    virtual boost::signals2::connection connectSpectating(const boost::function<void()>& slot) = 0;
    // A local player's controller takes the camera back.
    virtual void stopSpectating() {}
};

// Sets how often the Statue's received state is applied from its distance to
// the local survivor.
class StatueTimeToUpdateHandler
{
public:
    virtual ~StatueTimeToUpdateHandler() = default;
    virtual void update() = 0;
};

} // namespace tolvek

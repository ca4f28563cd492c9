/*
 * Chooses which object poses to send each tick: note keeps the newest pose per id, and takeDue
 * walks the ids in order, drops those the callback says are gone, and returns the poses that moved
 * visibly since they were last sent or still have repeats left, storing a copy of each as the new
 * baseline.
 */
#include "game/match/MovedObjects.h"

#include <cmath>

namespace tolvek
{

void MovedObjects::note(boost::shared_ptr<ObjectInfo> pose)
{
    objects[pose->id].latest = pose;
}

std::vector<boost::shared_ptr<ObjectInfo>> MovedObjects::takeDue(const std::function<bool(int)>& exists)
{
    std::vector<boost::shared_ptr<ObjectInfo>> due;
    for (auto it = objects.begin(); it != objects.end();)
    {
        if (!exists(it->first))
        {
            it = objects.erase(it);
            continue;
        }
        Entry& entry = it->second;
        // Advance before deciding, since the continue below skips the loop's increment.
        ++it;
        // With REPEATS at 10, one visible change goes out on its own tick and on the 10 unchanged
        // ticks after it, 11 sends in all, then none until the object moves again.
        if (!entry.everSent || visiblyApart(*entry.latest, entry.sent))
            entry.repeats = REPEATS;
        else if (entry.repeats > 0)
            --entry.repeats;
        else
            continue;
        due.push_back(entry.latest);
        entry.sent = *entry.latest;
        entry.everSent = true;
    }
    return due;
}

void MovedObjects::sendAllAgain()
{
    for (auto& entry : objects)
        entry.second.everSent = false;
}

bool MovedObjects::visiblyApart(const ObjectInfo& a, const ObjectInfo& b)
{
    const double dx = double(a.position.x) - b.position.x;
    const double dy = double(a.position.y) - b.position.y;
    const double dz = double(a.position.z) - b.position.z;
    // Squared lengths avoid a root: the 0.001 m step is compared as 1e-6.
    if (dx * dx + dy * dy + dz * dz > POSITION_STEP * POSITION_STEP)
        return true;
    const QuaternionInfo& p = a.orientation;
    const QuaternionInfo& q = b.orientation;
    const double dot = double(p.w) * q.w + double(p.x) * q.x + double(p.y) * q.y + double(p.z) * q.z;
    const double norms = (double(p.w) * p.w + double(p.x) * p.x + double(p.y) * p.y + double(p.z) * p.z) *
                         (double(q.w) * q.w + double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
    // q and -q are the same turn; the angle between them is 2 acos |dot|.
    return std::fabs(dot) < std::cos(TURN_STEP / 2) * std::sqrt(norms);
}

} // namespace tolvek

#pragma once

#include <functional>
#include <map>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "game/protocol/ObjectInfo.h"

namespace tolvek
{

// The moved-objects table: each object's latest pose, and what the players
// were last sent of it. A pose goes out when it differs from the one last sent
// by more than a player could see, and on the few ticks after that as well, so
// that one lost datagram leaves no copy with a stale pose; an object at rest is
// then sent no more, however often its body reports the same pose.
class MovedObjects
{
public:
    // Metres, and radians of turn: below what a player sees.
    static constexpr double POSITION_STEP = 0.001;
    static constexpr double TURN_STEP = 0.002;
    // Ticks on which a pose goes out again after its last visible change.
    static constexpr int REPEATS = 10;

    void note(boost::shared_ptr<ObjectInfo> pose);
    // The poses due now, by id; objects that no longer exist are forgotten.
    std::vector<boost::shared_ptr<ObjectInfo>> takeDue(const std::function<bool(int)>& exists);
    // Every pose goes out once more: for a player who just joined.
    void sendAllAgain();
    void clear() { objects.clear(); }

private:
    struct Entry
    {
        boost::shared_ptr<ObjectInfo> latest;
        ObjectInfo sent;
        bool everSent = false;
        int repeats = 0;
    };

    static bool visiblyApart(const ObjectInfo& a, const ObjectInfo& b);

    std::map<int, Entry> objects;
};

} // namespace tolvek

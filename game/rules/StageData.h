#pragma once

#include <list>
#include <map>
#include <string>

#include <boost/shared_ptr.hpp>

#include "engine/core/algebra/Quaternion.h"
#include "engine/core/algebra/Vector3d.h"
#include "engine/world/old_entities/ObjectData.h"
#include "engine/world/scenes/SceneData.h"

namespace tolvek
{

// One object a group may place. The description is shared by every object of
// its entry; the mask belongs to this group object and goes on the live one.
struct GroupObjectData
{
    virtual ~GroupObjectData() = default;

    boost::shared_ptr<old_entities::ObjectData> objectData;
    int mask = 0;
};

// Interchangeable objects, by their index in the file (0, 1, 2, ...).
typedef std::map<int, boost::shared_ptr<GroupObjectData>> Group;

// A place where a group's object may be put. A group is eligible here under a
// require mask: 0 needs nothing, any other mask needs an object carrying it.
struct ObjectSpawnPoint
{
    virtual ~ObjectSpawnPoint() = default;

    algebra::Vector3d position = algebra::Vector3d::ZERO;
    algebra::Quaternion orientation = algebra::Quaternion::IDENTITY;
    // Require mask to group id: one group per require mask.
    std::map<int, int> groups;
};

// A scene object that stays only with its chance, in percent.
struct RandomObject
{
    virtual ~RandomObject() = default;

    std::string object;
    int probability = 100;
};

// A scene object that starts locked; the unlocker mask joins its own.
struct LockedObject
{
    virtual ~LockedObject() = default;

    std::string object;
    int unlockerMask = 0;
};

// A parsed ".stage" file. Ordered maps keep every copy placing alike.
struct StageData
{
    virtual ~StageData() = default;

    std::string name;
    // A free object spawn point gets a battery when its draw from 1 to 100
    // is above this.
    int batteryThreshold = 80;
    // The forest: grass underfoot, and the monsters and traps tuned for it.
    bool blackLakeWoods = false;
    boost::shared_ptr<scenes::SceneData> scene;
    std::map<int, boost::shared_ptr<Group>> groups;
    std::map<int, boost::shared_ptr<ObjectSpawnPoint>> spawnPoints;
    std::list<boost::shared_ptr<RandomObject>> randomObjects;
    std::list<boost::shared_ptr<LockedObject>> lockedObjects;
    boost::shared_ptr<old_entities::ObjectData> battery;
};

} // namespace tolvek

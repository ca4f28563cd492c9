/*
 * Turns one parsed stage entry into a StageData record. It reads the scalar settings first,
 * passing each field's current value as the default. It then builds the scene from a separate file
 * named after the entry's scene value. The groups, object spawn points, random objects and locked
 * objects follow, and last the battery description is looked up by name. Optional lists that are
 * absent leave their containers empty, while a malformed spawn point value throws.
 */
#include "game/rules/StageBuilder.h"

#include <stdexcept>

#include <boost/lexical_cast.hpp>
#include <boost/make_shared.hpp>

#include "engine/world/old_entities/EntitySystem.h"

namespace tolvek
{

namespace
{

const char SCENE_EXTENSION[] = ".scene";

// A list entry's children of any type.
parser::NodeList listed(const parser::Node& entry, const std::string& key)
{
    // An absent list gives an empty NodeList, so the reading loops simply run zero times.
    boost::shared_ptr<parser::Node> list = entry.getChild(key, false);
    return list ? list->getChildren() : parser::NodeList();
}

boost::shared_ptr<old_entities::ObjectData> objectData(const std::string& name)
{
    return old_entities::EntitySystem::getInstance()->getObjectData(name);
}

} // namespace

StageBuilder::StageBuilder(boost::shared_ptr<parser::ParseTreeFactory> parseTrees,
                           boost::shared_ptr<scenes::SceneBuilder> sceneBuilder)
    : parseTrees(parseTrees), sceneBuilder(sceneBuilder)
{
}

boost::shared_ptr<StageData> StageBuilder::build(boost::shared_ptr<parser::Node> entry)
{
    boost::shared_ptr<StageData> data = boost::make_shared<StageData>();
    data->name = entry->getValue();
    // The record's own defaults (80 and false) are passed in, so a missing key keeps them.
    data->batteryThreshold = entry->getIntChild("battery_threshold", data->batteryThreshold);
    data->blackLakeWoods = entry->getBoolChild("black_lake_woods", data->blackLakeWoods);
    // The scene value names both the file and the entry inside it: "forest" loads "forest.scene"
    // and takes its child valued "forest".
    data->scene = buildScene(entry->getChild("scene", true)->getValue());
    readGroups(*entry, *data);
    readSpawnPoints(*entry, *data);
    readRandomObjects(*entry, *data);
    readLockedObjects(*entry, *data);
    data->battery = objectData(BATTERY);
    return data;
}

int StageBuilder::spawnPointId(const std::string& value)
{
    // For "spot.12.a", first is 4 and second is 7, so the piece is "12". For "spot.12", second is
    // npos and substr takes the rest, which is also "12".
    const std::size_t first = value.find('.');
    const std::size_t second = first == std::string::npos ? first : value.find('.', first + 1);
    const std::string piece =
        first == std::string::npos ? std::string() : value.substr(first + 1, second - first - 1);
    try
    {
        if (!piece.empty())
            return boost::lexical_cast<int>(piece);
    }
    catch (const boost::bad_lexical_cast&)
    {
    }
    // Reached when there is no dot ("spot"), when nothing follows it ("spot."), or when the piece
    // is not an integer ("spot.x"), since the cast's exception is swallowed above.
    throw std::runtime_error("Object spawn point \"" + value + "\" must be written <prefix>.<id>!");
}

boost::shared_ptr<scenes::SceneData> StageBuilder::buildScene(const std::string& sceneName)
{
    boost::shared_ptr<parser::Node> tree = parseTrees->getTree(sceneName + SCENE_EXTENSION);
    return sceneBuilder->build(tree->getChildByValue(sceneName, true));
}

void StageBuilder::readGroups(const parser::Node& entry, StageData& data)
{
    for (const boost::shared_ptr<parser::Node>& groupEntry : listed(entry, "groups"))
    {
        boost::shared_ptr<Group> group = boost::make_shared<Group>();
        // Objects are numbered in file order from 0, so a group's keys are always contiguous and
        // the factory's index draw hits one of them.
        int index = 0;
        for (const boost::shared_ptr<parser::Node>& objectEntry : listed(*groupEntry, "objects"))
        {
            boost::shared_ptr<GroupObjectData> object = boost::make_shared<GroupObjectData>();
            object->objectData = objectData(objectEntry->getStringChild("type", ""));
            object->mask = objectEntry->getIntChild("mask", 0);
            (*group)[index++] = object;
        }
        // Groups are keyed by the group entry's integer value; a repeated value replaces the
        // earlier group.
        data.groups[groupEntry->getIntValue()] = group;
    }
}

void StageBuilder::readSpawnPoints(const parser::Node& entry, StageData& data)
{
    for (const boost::shared_ptr<parser::Node>& pointEntry : listed(entry, "object_spawn_points"))
    {
        boost::shared_ptr<ObjectSpawnPoint> point = boost::make_shared<ObjectSpawnPoint>();
        const int id = spawnPointId(pointEntry->getValue());
        point->position = vectorBuilder.build(pointEntry->getChildByTypeOrValue("position", true));
        point->orientation = quaternionBuilder.build(pointEntry->getChildByTypeOrValue("orientation", true));
        for (const boost::shared_ptr<parser::Node>& reference : listed(*pointEntry, "groups"))
            point->groups[reference->getIntChild("require_mask", 0)] = reference->getIntValue();
        // A repeated spawn point id replaces the earlier point.
        data.spawnPoints[id] = point;
    }
}

void StageBuilder::readRandomObjects(const parser::Node& entry, StageData& data)
{
    for (const boost::shared_ptr<parser::Node>& randomEntry : listed(entry, "random_objects"))
    {
        boost::shared_ptr<RandomObject> object = boost::make_shared<RandomObject>();
        object->object = randomEntry->getStringChild("object", "");
        // The default of 100 keeps the object, since the factory removes it only on a draw above
        // this from 1 to 100.
        object->probability = randomEntry->getIntChild("probability", 100);
        data.randomObjects.push_back(object);
    }
}

void StageBuilder::readLockedObjects(const parser::Node& entry, StageData& data)
{
    for (const boost::shared_ptr<parser::Node>& lockedEntry : listed(entry, "locked_objects"))
    {
        boost::shared_ptr<LockedObject> object = boost::make_shared<LockedObject>();
        object->object = lockedEntry->getStringChild("object", "");
        object->unlockerMask = lockedEntry->getIntChild("unlocker_mask", 0);
        data.lockedObjects.push_back(object);
    }
}

} // namespace tolvek

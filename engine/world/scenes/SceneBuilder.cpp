/*
 * Reads a parsed scene entry into a SceneData record: name, sky box, colours, looping music, spawn
 * points, light and particle entries, then object and actor placements tied to entity data from
 * the entity system. The lights and particle systems are built here, hidden, so a failure while
 * reading objects or actors must release them before the error passes on. One vector builder and
 * one quaternion builder are held as members and serve every spawn point and placement. On success
 * the record comes back dressed and ready for a Scene to show.
 */
#include "engine/world/scenes/SceneBuilder.h"

#include "engine/core/parser/Node.h"
#include "engine/media/audio/Sound.h"
#include "engine/media/graphics/ColorBuilder.h"
#include "engine/world/core/Core.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "engine/world/scenes/SceneDressing.h"

namespace scenes
{

namespace
{

// The children of the child of that type; nothing when it is absent.
utils::PointerList<parser::Node> childrenOf(const parser::Node& node, const std::string& type)
{
    utils::PointerList<parser::Node> children;
    // The null test lets a missing list child count as an empty list.
    if (boost::shared_ptr<parser::Node> list = node.getChild(type, false))
        for (const boost::shared_ptr<parser::Node>& child : list->getChildren())
            children.add(child);
    return children;
}

} // namespace

// The fallback is settled here once, so readMusic never asks for a sound on an empty system name.
SceneBuilder::SceneBuilder(Ogre::SceneManager* sceneManager, const std::string& objectSoundSystemName,
                           const std::string& musicSoundSystemName)
    : sceneManager(sceneManager), objectSoundSystemName(objectSoundSystemName),
      musicSoundSystemName(musicSoundSystemName.empty() ? objectSoundSystemName : musicSoundSystemName)
{
}

boost::shared_ptr<SceneData> SceneBuilder::build(boost::shared_ptr<parser::Node> node)
{
    boost::shared_ptr<SceneData> data(new SceneData());
    data->name = node->getValue();
    data->skyBox = node->getStringChild("sky_box", "none");
    data->objectSoundSystemName = objectSoundSystemName;
    graphics::ColorBuilder colours;
    data->ambientLight = colours.build(node->getChildByTypeOrValue("ambient_light", false));
    data->fogColour = colours.build(node->getChildByTypeOrValue("fog_color", false));
    // Music, spawn points and dressing come first; readDressing cleans up its own failure, so only
    // the later steps need the guard below.
    readMusic(*node, *data);
    readSpawnPoints(*node, *data);
    readDressing(*node, *data);
    // By now the dressing exists, so a throw while reading objects or actors must release it, or
    // its lights and particle systems would stay in the renderer with nothing holding them.
    try
    {
        readObjects(*node, *data);
        readActors(*node, *data);
    }
    catch (...)
    {
        SceneDressing::release(sceneManager, *data);
        throw;
    }
    return data;
}

void SceneBuilder::readMusic(const parser::Node& node, SceneData& data)
{
    // "none" is asked for when no music is named; an empty result leaves the scene silent, and
    // playMusic and stopMusic then skip it.
    const std::string music = node.getStringChild("ambient_music", "none");
    data.music = core::Core::getInstance()->getSound(music, musicSoundSystemName);
    if (data.music)
        data.music->setLoop(true);
}

void SceneBuilder::readSpawnPoints(const parser::Node& node, SceneData& data)
{
    const boost::shared_ptr<parser::Node> position = node.getChildByTypeOrValue("starting_position", false);
    const boost::shared_ptr<parser::Node> orientation = node.getChildByTypeOrValue("starting_orientation", false);
    // A starting position or orientation, if either is given, becomes spawn point 0 and any
    // spawn_points list is ignored.
    if (position || orientation)
    {
        data.spawnPoints[0].reset(new SpawnPoint(vectorBuilder.build(position), quaternionBuilder.build(orientation)));
        return;
    }
    for (const boost::shared_ptr<parser::Node>& child : childrenOf(node, "spawn_points"))
        data.spawnPoints[child->getIntValue()] = makeSpawnPoint(*child);
}

boost::shared_ptr<SpawnPoint> SceneBuilder::makeSpawnPoint(const parser::Node& node)
{
    return boost::shared_ptr<SpawnPoint>(
        new SpawnPoint(vectorBuilder.build(node.getChildByTypeOrValue("position", false)),
                       quaternionBuilder.build(node.getChildByTypeOrValue("orientation", false))));
}

void SceneBuilder::readDressing(const parser::Node& node, SceneData& data)
{
    // The entries are kept in the record so the dressing can be rebuilt after a Scene released it.
    data.lightNodes = childrenOf(node, "lights");
    data.particleSystemNodes = childrenOf(node, "particle_systems");
    try
    {
        // create marks the record dressed before building, so a throw part way leaves the lights
        // made so far in the lists; release destroys those and clears the mark.
        SceneDressing::create(sceneManager, data);
    }
    catch (...)
    {
        SceneDressing::release(sceneManager, data);
        throw;
    }
}

template <class Entry>
void SceneBuilder::readPlacement(const parser::Node& node, Entry& entry)
{
    entry.instanceName = node.getValue();
    // "none" is kept when no initial animation is given.
    entry.initialAnimation = node.getStringChild("initial_animation", "none");
    entry.position = vectorBuilder.build(node.getChildByTypeOrValue("position", false));
    entry.orientation = quaternionBuilder.build(node.getChildByTypeOrValue("orientation", false));
}

void SceneBuilder::readObjects(const parser::Node& node, SceneData& data)
{
    for (const boost::shared_ptr<parser::Node>& child : childrenOf(node, "objects"))
    {
        boost::shared_ptr<SceneObjectData> entry(new SceneObjectData());
        readPlacement(*child, *entry);
        entry->data = old_entities::EntitySystem::getInstance()->getObjectData(
            child->getChild("entry", true)->getValue());
        // Objects are keyed by instance name, so a second entry with the same name replaces the
        // first; its "entry" child names the entity data to use.
        data.objects[entry->instanceName] = entry;
    }
}

void SceneBuilder::readActors(const parser::Node& node, SceneData& data)
{
    for (const boost::shared_ptr<parser::Node>& child : childrenOf(node, "actors"))
    {
        boost::shared_ptr<SceneActorData> entry(new SceneActorData());
        readPlacement(*child, *entry);
        entry->data =
            old_entities::EntitySystem::getInstance()->getActorData(child->getChild("entry", true)->getValue());
        // Actors follow the same rule, in their own map apart from objects.
        data.actors[entry->instanceName] = entry;
    }
}

} // namespace scenes

/*
 * Puts a parsed scene record into the renderer and the entity system, and takes it out again. The
 * constructor makes sure there is a spawn point 0, then loads at once: ambient light, fog, sky
 * box, the record's lights and particle systems, and one entity per object and actor entry, each
 * set to its start pose and first animation. Unload resets lighting and fog to black, releases the
 * dressing, stops the music and destroys the entities. The destructor runs it if it has not run
 * yet. Entities are stored in the shared record, so the record, not the Scene, holds them between
 * load and unload.
 */
#include "engine/world/scenes/Scene.h"

#include <algorithm>

#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>

#include "engine/media/audio/Sound.h"
#include "engine/world/animations/Animation.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "engine/world/scenes/SceneDressing.h"

namespace scenes
{

namespace
{

// q and -q are the same turn: a scene may store either sign, and the physics
// reads a body's turn back with its own.
float distance(const algebra::Quaternion& p, const algebra::Quaternion& q)
{
    // The smaller of the two lengths makes a turn and its negation 0 apart; p = (1,0,0,0) and q =
    // (-1,0,0,0) give min(2, 0) = 0.
    return std::min((p - q).length(), (p + q).length());
}

} // namespace

Scene::Scene(Ogre::SceneManager* sceneManager, boost::shared_ptr<SceneData> data)
    : sceneManager(sceneManager), data(data)
{
    // A record with no spawn points gets one at the origin with no turn, so getSpawnPoint(0) finds
    // something; this changes the shared record, not just this Scene.
    if (data->spawnPoints.empty())
        data->spawnPoints[0].reset(new SpawnPoint(algebra::Vector3d::ZERO, algebra::Quaternion::IDENTITY));
    load();
}

Scene::~Scene()
{
    unload();
}

void Scene::load()
{
    sceneManager->setAmbientLight(data->ambientLight);
    sceneManager->setFog(Ogre::FOG_EXP, data->fogColour, FOG_DENSITY, 0, 1);
    setSkyBox(true);
    // create does nothing on a record that is still dressed, so lights made by SceneBuilder are
    // reused; after an earlier unload released them, they are built again from the stored entries.
    SceneDressing::create(sceneManager, *data);
    SceneDressing::show(*data, true);
    const boost::shared_ptr<old_entities::EntitySystem> entities = old_entities::EntitySystem::getInstance();
    // The maps iterate in instance-name order, so entities are created in the same order on every
    // load.
    for (auto& entry : data->objects)
    {
        place(*entry.second, [&](const SceneObjectData& object) {
            return entities->createObjectFromData(object.data, data->objectSoundSystemName, nullptr);
        });
    }
    for (auto& entry : data->actors)
    {
        place(*entry.second, [&](const SceneActorData& actor) {
            return entities->createActorFromData(actor.data, data->objectSoundSystemName, nullptr);
        });
    }
}

template <class Entry, class Create>
void Scene::place(Entry& entry, Create create)
{
    // An entity still held by the entry is reused; only a missing one is created, but the pose and
    // animation are reset either way.
    if (!entry.entity)
        entry.entity = create(entry);
    entry.entity->setName(entry.instanceName);
    entry.entity->stopMotion();
    entry.entity->moveTo(entry.position, -1);
    entry.entity->rotateTo(entry.orientation, -1);
    entry.entity->enqueueAnimation(entry.entity->getAnimation(entry.initialAnimation));
}

void Scene::setSkyBox(bool enable)
{
    // "none" is the builder's default when no sky box is named, and then neither load nor unload
    // touches the sky box.
    if (data->skyBox == "none")
        return;
    sceneManager->setSkyBox(enable, data->skyBox, SKY_BOX_DISTANCE, true, Ogre::Quaternion::IDENTITY,
                            Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
}

boost::shared_ptr<SpawnPoint> Scene::getSpawnPoint(int index) const
{
    auto found = data->spawnPoints.find(index);
    // An unknown index gives an empty pointer; find is used so the map gains no entry.
    return found == data->spawnPoints.end() ? boost::shared_ptr<SpawnPoint>() : found->second;
}

void Scene::playMusic()
{
    if (data->music)
        data->music->play();
}

void Scene::stopMusic()
{
    if (data->music)
        data->music->stop();
}

void Scene::unload()
{
    // The flag lets an explicit unload and the later destructor both call this without releasing
    // the dressing or destroying the entities twice.
    if (unloaded)
        return;
    unloaded = true;
    sceneManager->setAmbientLight(Ogre::ColourValue::Black);
    sceneManager->setFog(Ogre::FOG_EXP, Ogre::ColourValue::Black, FOG_DENSITY, 0, 1);
    setSkyBox(false);
    // What a scene adds goes with it; a later Scene of this record makes them anew.
    SceneDressing::release(sceneManager, *data);
    stopMusic();
    for (auto& entry : data->objects)
    {
        if (entry.second->entity)
            entry.second->entity->destroy();
        // Resetting the pointer makes the next load through place create a fresh entity.
        entry.second->entity.reset();
    }
    for (auto& entry : data->actors)
    {
        if (entry.second->entity)
            entry.second->entity->destroy();
        entry.second->entity.reset();
    }
}

bool Scene::isObjectAtStart(boost::shared_ptr<old_entities::Object> object) const
{
    // Objects are keyed by instance name, which place gave the entity as its name; an object not
    // in this record is never at start.
    auto found = data->objects.find(object->getName());
    if (found == data->objects.end())
        return false;
    const SceneObjectData& entry = *found->second;
    // Both the position and the turn must be within the tolerance; an object moved 0.001 away is
    // no longer at start.
    return (entry.position - object->getPosition()).length() < AT_START_TOLERANCE &&
           distance(entry.orientation, object->getOrientation()) < AT_START_TOLERANCE;
}

boost::shared_ptr<old_entities::Object> Scene::getObject(const std::string& instanceName) const
{
    auto found = data->objects.find(instanceName);
    // The pointer is also empty for a known name once the scene is unloaded.
    return found == data->objects.end() ? boost::shared_ptr<old_entities::Object>() : found->second->entity;
}

} // namespace scenes

#pragma once

#include <map>
#include <string>

#include <boost/shared_ptr.hpp>

#include "engine/world/scenes/SceneData.h"

namespace Ogre
{
class SceneManager;
}

namespace scenes
{

// A scene in the world: creating it loads its record, unload takes it away.
class Scene
{
public:
    static constexpr float FOG_DENSITY = 0.001f;
    static constexpr float SKY_BOX_DISTANCE = 500;
    // How far a scene object may stand from its start and still be there.
    static constexpr float AT_START_TOLERANCE = 0.0001f;

    Scene(Ogre::SceneManager* sceneManager, boost::shared_ptr<SceneData> data);
    // Unloads the scene unless it was unloaded already.
    virtual ~Scene();

    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::map<int, boost::shared_ptr<SpawnPoint>>& getSpawnPoints() const { return data->spawnPoints; }
    boost::shared_ptr<SpawnPoint> getSpawnPoint(int index) const;
    void playMusic();
    void stopMusic();
    // Only the first call acts.
    void unload();
    bool isUnloaded() const { return unloaded; }
    bool isObjectAtStart(boost::shared_ptr<old_entities::Object> object) const;
    // Actors are not searched.
    boost::shared_ptr<old_entities::Object> getObject(const std::string& instanceName) const;

private:
    void load();
    void setSkyBox(bool enable);
    template <class Entry, class Create>
    void place(Entry& entry, Create create);

    Ogre::SceneManager* sceneManager;
    boost::shared_ptr<SceneData> data;
    bool unloaded = false;
};

} // namespace scenes

#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "engine/core/algebra/QuaternionBuilder.h"
#include "engine/core/algebra/Vector3dBuilder.h"
#include "engine/world/scenes/SceneData.h"

namespace Ogre
{
class SceneManager;
}

namespace scenes
{

// Reads a ".scene" entry into a record; its lights and particle systems are
// made here, hidden until a Scene shows them.
class SceneBuilder
{
public:
    // An empty music sound-system name means the object one.
    SceneBuilder(Ogre::SceneManager* sceneManager, const std::string& objectSoundSystemName,
                 const std::string& musicSoundSystemName);
    virtual ~SceneBuilder() = default;

    boost::shared_ptr<SceneData> build(boost::shared_ptr<parser::Node> node);

private:
    void readMusic(const parser::Node& node, SceneData& data);
    void readSpawnPoints(const parser::Node& node, SceneData& data);
    boost::shared_ptr<SpawnPoint> makeSpawnPoint(const parser::Node& node);
    void readDressing(const parser::Node& node, SceneData& data);
    void readObjects(const parser::Node& node, SceneData& data);
    void readActors(const parser::Node& node, SceneData& data);
    template <class Entry>
    void readPlacement(const parser::Node& node, Entry& entry);

    Ogre::SceneManager* sceneManager;
    std::string objectSoundSystemName;
    std::string musicSoundSystemName;
    algebra::Vector3dBuilder vectorBuilder;
    algebra::QuaternionBuilder quaternionBuilder;
};

} // namespace scenes

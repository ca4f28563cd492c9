#pragma once

#include <list>
#include <map>
#include <string>

#include <boost/shared_ptr.hpp>
#include <OgreColourValue.h>

#include "engine/core/utils/PointerList.h"
#include "engine/world/scenes/SceneEntityData.h"
#include "engine/world/scenes/SpawnPoint.h"

namespace Ogre
{
class Light;
class ParticleSystem;
} // namespace Ogre

namespace audio
{
class Sound;
}

namespace parser
{
class Node;
}

namespace scenes
{

// A parsed ".scene" entry, shared by every Scene made from it. Objects and
// actors are kept in ordered maps: every copy of the game creates them in the
// same order, so their ids agree.
struct SceneData
{
    std::string name;
    std::string skyBox = "none";
    std::string objectSoundSystemName;
    Ogre::ColourValue ambientLight = Ogre::ColourValue::White;
    Ogre::ColourValue fogColour = Ogre::ColourValue::White;
    boost::shared_ptr<audio::Sound> music;
    // In the renderer's scene while the record is dressed; made again from the
    // entries when a released record is loaded once more.
    std::list<Ogre::Light*> lights;
    std::list<Ogre::ParticleSystem*> particleSystems;
    utils::PointerList<parser::Node> lightNodes;
    utils::PointerList<parser::Node> particleSystemNodes;
    bool dressed = false;
    std::map<std::string, boost::shared_ptr<SceneObjectData>> objects;
    std::map<std::string, boost::shared_ptr<SceneActorData>> actors;
    std::map<int, boost::shared_ptr<SpawnPoint>> spawnPoints;
};

} // namespace scenes

#pragma once

#include <string>
#include <boost/shared_ptr.hpp>
#include "game/protocol/CharacterType.h"

namespace Ogre
{
class Camera;
class SceneManager;
} // namespace Ogre

namespace audio
{
class Sound;
}

namespace core
{
class Core;
}

namespace generic_character
{
class CharacterData;
}

namespace old_entities
{
class Actor;
}

namespace tolvek
{

class Flashlight;
class Human;
class Inventory;
class Manipulate;
class PickDead;
class PickItem;
class SprintSystem;

// Makes the item and grabbing actions of a survivor; the item rules know how.
class SurvivorActionFactory
{
public:
    virtual ~SurvivorActionFactory() = default;
    // Aims at objects of the masks; the shader value marks them as aimed at or not.
    virtual boost::shared_ptr<PickItem> createPickItem(boost::shared_ptr<generic_character::CharacterData> data,
                                                       int lowestMask, int highestMask, int idleValue,
                                                       int aimedValue) = 0;
    virtual boost::shared_ptr<PickDead> createPickDead(boost::shared_ptr<generic_character::CharacterData> data) = 0;
    virtual boost::shared_ptr<Manipulate> createManipulate(boost::shared_ptr<generic_character::CharacterData> data,
                                                           CharacterType type) = 0;
};

// Turns a placed survivor's actor into a survivor: speeds, moves and clips, its
// own fall system in "Default", breath and scream, grass steps on the woods
// stage, and the six actions; the sprint joins the sprint system.
class SurvivorBuilder
{
public:
    // Throws std::invalid_argument when a service is missing.
    SurvivorBuilder(boost::shared_ptr<core::Core> core, boost::shared_ptr<SprintSystem> sprintSystem,
                    boost::shared_ptr<SurvivorActionFactory> actions);
    virtual ~SurvivorBuilder() = default;

    // Throws std::invalid_argument for a type outside 0-3 and
    // std::runtime_error naming a sound that cannot be loaded.
    boost::shared_ptr<Human> buildHuman(boost::shared_ptr<generic_character::CharacterData> data, CharacterType type,
                                        boost::shared_ptr<Flashlight> flashlight,
                                        boost::shared_ptr<Inventory> inventory, bool blackLakeWoods);

    // The hand flashlight of a survivor; other players' survivors have a flare.
    static boost::shared_ptr<Flashlight> makeFlashlight(boost::shared_ptr<old_entities::Actor> actor, bool local,
                                                        Ogre::SceneManager* scene, Ogre::Camera* camera);
    // A sound on the actor's own source, played once; std::runtime_error when it cannot be loaded.
    static boost::shared_ptr<audio::Sound> loadSound(boost::shared_ptr<old_entities::Actor> actor,
                                                     const std::string& fileName);

private:
    boost::shared_ptr<core::Core> core;
    boost::shared_ptr<SprintSystem> sprintSystem;
    boost::shared_ptr<SurvivorActionFactory> actions;
};

} // namespace tolvek

#pragma once

namespace Ogre
{
class SceneManager;
}

namespace scenes
{

struct SceneData;

// The lights and particle systems of a scene record, made hidden from its
// entries and released again when the scene is unloaded.
class SceneDressing
{
public:
    static void create(Ogre::SceneManager* sceneManager, SceneData& data);
    static void show(SceneData& data, bool visible);
    static void release(Ogre::SceneManager* sceneManager, SceneData& data);
};

} // namespace scenes

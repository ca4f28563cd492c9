#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/world/scenes/Scene.h"

namespace scenes
{

// Makes live scenes from records; a new Scene is loaded at once.
class SceneFactory
{
public:
    explicit SceneFactory(Ogre::SceneManager* sceneManager) : sceneManager(sceneManager) {}
    virtual ~SceneFactory() = default;

    boost::shared_ptr<Scene> create(boost::shared_ptr<SceneData> data)
    {
        return boost::shared_ptr<Scene>(new Scene(sceneManager, data));
    }

private:
    Ogre::SceneManager* sceneManager;
};

} // namespace scenes

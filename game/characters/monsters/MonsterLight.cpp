/*
 * Creates a white point light from the scene manager and attaches it, hidden, to the actor's scene
 * node. remove destroys it and nulls the pointer, after which every call leaves the light alone.
 */
#include "game/characters/monsters/MonsterLight.h"

#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "engine/world/old_entities/Actor.h"

namespace tolvek
{

MonsterLight::MonsterLight(Ogre::SceneManager* sceneManager, boost::shared_ptr<old_entities::Actor> actor)
    : sceneManager(sceneManager), light(sceneManager->createLight())
{
    light->setType(Ogre::Light::LT_POINT);
    light->setDiffuseColour(Ogre::ColourValue(1, 1, 1, 1));
    light->setSpecularColour(Ogre::ColourValue(1, 1, 1, 1));
    // Range RANGE with constant attenuation CONSTANT and no linear or quadratic falloff.
    light->setAttenuation(RANGE, CONSTANT, 0, 0);
    actor->getSceneNode()->attachObject(light);
    light->setVisible(false);
}

void MonsterLight::remove()
{
    if (!light)
        return;
    sceneManager->destroyLight(light);
    light = nullptr;
}

void MonsterLight::setVisible(bool visible)
{
    if (light)
        light->setVisible(visible);
}

bool MonsterLight::isVisible() const
{
    // A removed light reports not visible.
    return light && light->isVisible();
}

} // namespace tolvek
